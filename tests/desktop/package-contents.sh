#!/usr/bin/env bash
# The Debian package as `make package` builds it (dpkg-buildpackage from debian/, lintian):
# every installed piece under /usr, a manual page for every program in /usr/bin, the private
# library found without ldconfig, hardened programs, large files shipped once, and the
# dependencies the program needs at run time.
#   package-contents.sh <build dir> <source dir>
set -euo pipefail
build=$1 top=$2
out="$build/package-test"
fail() { echo "FAIL: $*"; exit 1; }

log=$("$top/tools/make-package.sh" "$out" 2>&1) || { echo "$log"; fail "make-package.sh failed"; }
deb=$(tail -n 1 <<<"$log")
[ -f "$deb" ] || { echo "$log"; fail "no package at '$deb'"; }
# lintian's own lines (tags) come between its heading and the path; none is allowed.
tags=$(sed -n '/^lintian --pedantic:$/,$p' <<<"$log" | sed '1d;$d' | grep -v 'running with root privileges' || true)
[ -z "$tags" ] || { echo "$tags"; fail "lintian reports tags"; }

root=$(mktemp -d); trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/files"
dpkg-deb -e "$deb" "$root/control"
contents=$(cd "$root/files" && find . -mindepth 1 \( -type f -o -type l \) | sort)

for f in ./usr/bin/kelvaro ./usr/bin/kelvaro-desktop \
         ./usr/share/applications/org.example.kelvaro.desktop \
         ./usr/share/metainfo/org.example.kelvaro.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/kelvaro.svg \
         ./usr/share/icons/hicolor/48x48/apps/kelvaro.png \
         ./usr/share/doc/kelvaro/copyright ./usr/share/doc/kelvaro/changelog.gz \
         ./usr/share/kelvaro/demo/Base.lst ./usr/share/kelvaro/media/Kelvaro3d.avi \
         ./usr/share/kelvaro/media/cdico.avi ./usr/lib/kelvaro/liblexfold.so.1 \
         ./usr/share/kelvaro/help/index.html; do
  grep -qx -- "$f" <<<"$contents" || fail "package lacks $f"
done
# The shipped plug-in in the package's plug-in folder, beside its descriptor; the shipped
# themes and skins once, in the package's data folder, not again inside the demo.
for f in ./usr/lib/kelvaro/plugins/Export.kvp ./usr/lib/kelvaro/plugins/Export/kelvaro-export \
         ./usr/lib/kelvaro/plugins/DiscRead.kvp ./usr/lib/kelvaro/plugins/DiscRead/kelvaro-discread \
         ./usr/share/kelvaro/Sound/Classic/Click.wav ./usr/share/kelvaro/Sound/Modern/Click.ogg \
         ./usr/share/kelvaro/demo/Sound/Theme.dat ./usr/share/kelvaro/demo/Plugins/Export.kvp; do
  grep -qx -- "$f" <<<"$contents" || fail "package lacks $f"
done
grep -q '^\./usr/share/kelvaro/Skins/[^/]*/Main\.jpg$' <<<"$contents" || fail "package lacks the skins"
if grep -Eq '^\./usr/share/kelvaro/demo/(Sound/[^/]+/|Skins/[^/]+)' <<<"$contents"; then
  fail "the demo carries a second copy of the themes or skins"
fi
! grep -qx './usr/bin/kelvaro-export' <<<"$contents" || fail "kelvaro-export in /usr/bin"
! grep -qx './usr/bin/kelvaro-discread' <<<"$contents" || fail "kelvaro-discread in /usr/bin"
# The private library: no development link, nothing in the linker's own folders.
! grep -q 'liblexfold\.so$' <<<"$contents" || fail "package ships the development link liblexfold.so"
! grep -q '^\./usr/lib/[^/]*\.so' <<<"$contents" || fail "a library lies in /usr/lib itself"
if grep -v '^\./usr/' <<<"$contents"; then fail "files outside /usr"; fi

# Every program in /usr/bin has its manual page.
for program in "$root"/files/usr/bin/*; do
  name=$(basename "$program")
  grep -qx -- "./usr/share/man/man1/$name.1.gz" <<<"$contents" || fail "no manual page for /usr/bin/$name"
  zcat "$root/files/usr/share/man/man1/$name.1.gz" | grep -q "^\.TH $(tr '[:lower:]' '[:upper:]' <<<"$name") 1 " \
    || fail "the manual page of $name is not its own"
done

# Every program (in /usr/bin and the plug-ins under /usr/lib/kelvaro) finds its libraries,
# the private one by its run path with no ldconfig run, and is hardened.
programs=$(find "$root/files/usr/bin" "$root/files/usr/lib/kelvaro" -type f -perm -u+x ! -name '*.so*')
[ -n "$programs" ] || fail "no program in the package"
for bin in $programs; do
  readelf -h "$bin" >/dev/null 2>&1 || continue   # a script
  program=${bin#"$root/files"}
  ldd_out=$(ldd "$bin")
  ! grep -q 'not found' <<<"$ldd_out" || { echo "$ldd_out"; fail "$program misses a library"; }
  taken=$(sed -n 's/^[[:space:]]*liblexfold\.so\.1 => \([^ ]*\) .*/\1/p' <<<"$ldd_out")
  if [ -n "$taken" ] || [ "$program" = /usr/bin/kelvaro ]; then
    [ -n "$taken" ] && [ "$(realpath "$taken")" = "$(realpath "$root/files/usr/lib/kelvaro/liblexfold.so.1")" ] \
      || { echo "$ldd_out"; fail "$program does not take the packaged liblexfold"; }
  fi
  # Position independent, relocations read-only and bound at start.
  readelf -h "$bin" | grep -q 'Type: *DYN' || fail "$program is not position independent"
  readelf -d "$bin" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "$program is not linked with -z now"
  readelf -lW "$bin" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
done
for script in postinst postrm prerm preinst triggers shlibs; do
  [ ! -e "$root/control/$script" ] || fail "the package has a $script file: $(cat "$root/control/$script")"
done

# A large file (the intro, a clip) is shipped once.
dupes=$(cd "$root/files" && find . -type f -size +64k -exec md5sum {} + | sort | uniq -w32 -D)
[ -z "$dupes" ] || { echo "$dupes"; fail "the same large file is shipped twice"; }

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6multimedia6 gstreamer1.0-plugins-good fonts-dejavu-core qt6-translations-l10n adwaita-icon-theme; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
grep -qw xdg-utils <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "xdg-utils is not recommended"
grep -qx 'License: GPL-3.0+' "$root/files/usr/share/doc/kelvaro/copyright" || fail "copyright names no GPL-3.0+"

# What the package's build needs is what `make run` installs.
builddeps=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$top/debian/control" | sed '1s/^Build-Depends://;$d' \
            | tr ',' '\n' | sed 's/(.*)//;s/[[:space:]]//g' | grep -v '^$' | grep -v '^debhelper-compat$')
for p in $builddeps; do
  grep -qx -- "$p" "$top/tools/debian-packages-run.txt" || fail "Build-Depends $p is missing from tools/debian-packages-run.txt"
done
echo "package holds every file: $deb"
