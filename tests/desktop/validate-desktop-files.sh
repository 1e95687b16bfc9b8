#!/usr/bin/env bash
# The installed desktop entry and metainfo pass the desktop's own validators.
set -euo pipefail
build=$1 validate=$2 appstream=$3
stage=$(mktemp -d); trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
desktop=$(ls "$stage"/usr/share/applications/*.desktop)
metainfo=$(ls "$stage"/usr/share/metainfo/*.metainfo.xml)
"$validate" "$desktop"
grep -qx "Exec=kelvaro-desktop" "$desktop"
grep -qx 'Icon=kelvaro' "$desktop"
"$appstream" validate --no-net "$metainfo"
# The id the metainfo launches is the desktop entry installed beside it.
id=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$id" = "$(basename "$desktop")" ] || { echo "launchable $id does not name $(basename "$desktop")"; exit 1; }
# Every size of the icon theme is there, and the icon is a real picture of that size.
for n in 16 22 24 32 48 64 128 256; do
  png=$stage/usr/share/icons/hicolor/${n}x${n}/apps/kelvaro.png
  [ -s "$png" ] || { echo "missing $png"; exit 1; }
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [ "$size" = "${n}x${n}" ] || { echo "$png is $size"; exit 1; }
done
[ -s "$stage/usr/share/icons/hicolor/scalable/apps/kelvaro.svg" ]
man_page=$(ls "$stage"/usr/share/man/man1/kelvaro.1.gz)
# The manual page names all twelve switches.
for sw in -noskins -noplugins -debugskins -nologo -hideexit -hideoptions -hideabout -terminate \
          -noconfirm -multiwindows -recoverbase -nowarn; do
  zcat "$man_page" | grep -q -- "^\.B \\\\$sw\$" || { echo "manual page lacks $sw"; exit 1; }
done
echo "desktop files valid"
