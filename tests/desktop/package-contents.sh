#!/usr/bin/env bash
# `make package` builds a Debian package that holds every installed piece under /usr.
set -euo pipefail
build=$1 cmake=$2
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null 2>&1) || { echo "cpack failed"; exit 1; }
deb=$(ls "$out"/kelvaro_*.deb)
contents=$(dpkg -c "$deb" | awk '{print $6}')
for f in ./usr/bin/kelvaro ./usr/bin/kelvaro-desktop \
         ./usr/share/applications/org.example.kelvaro.desktop \
         ./usr/share/metainfo/org.example.kelvaro.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/kelvaro.svg \
         ./usr/share/icons/hicolor/48x48/apps/kelvaro.png \
         ./usr/share/man/man1/kelvaro.1.gz ./usr/share/doc/kelvaro/copyright \
         ./usr/share/doc/kelvaro/changelog.gz ./usr/share/kelvaro/demo/Base.lst; do
  grep -qx -- "$f" <<<"$contents" || { echo "package lacks $f"; exit 1; }
done
grep -q '^\./usr/lib/kelvaro/liblexfold\.so\.1' <<<"$contents" || { echo "package lacks liblexfold"; exit 1; }
# The shipped plug-in in the package's plug-in folder, beside its descriptor; the shipped
# themes and skins once, in the package's data folder, not again inside the demo.
for f in ./usr/lib/kelvaro/plugins/Export.kvp ./usr/lib/kelvaro/plugins/Export/kelvaro-export \
         ./usr/lib/kelvaro/plugins/DiscRead.kvp ./usr/lib/kelvaro/plugins/DiscRead/kelvaro-discread \
         ./usr/share/kelvaro/Sound/Classic/Click.wav ./usr/share/kelvaro/Sound/Modern/Click.ogg \
         ./usr/share/kelvaro/demo/Sound/Theme.dat ./usr/share/kelvaro/demo/Plugins/Export.kvp; do
  grep -qx -- "$f" <<<"$contents" || { echo "package lacks $f"; exit 1; }
done
grep -q '^\./usr/share/kelvaro/Skins/[^/]*/Main\.jpg$' <<<"$contents" || { echo "package lacks the skins"; exit 1; }
if grep -Eq '^\./usr/share/kelvaro/demo/(Sound/[^/]+/|Skins/[^/]+)' <<<"$contents"; then
  echo "the demo carries a second copy of the themes or skins"; exit 1
fi
grep -qx './usr/bin/kelvaro-export' <<<"$contents" && { echo "kelvaro-export in /usr/bin"; exit 1; }
grep -qx './usr/bin/kelvaro-discread' <<<"$contents" && { echo "kelvaro-discread in /usr/bin"; exit 1; }
# Nothing outside /usr.
if grep -v '^\./$' <<<"$contents" | grep -qv '^\./usr/'; then echo "files outside /usr"; exit 1; fi
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 gstreamer1.0-plugins-good fonts-dejavu-core qt6-translations-l10n; do
  grep -q "$d" <<<"$depends" || { echo "Depends lacks $d: $depends"; exit 1; }
done
echo "package holds every file"
