#!/usr/bin/env bash
# `make package`: builds the Debian package from debian/ with dpkg-buildpackage, in a copy
# of the sources under the build folder (so nothing lands beside the source tree), then
# checks it with lintian. Prints the path of the .deb on its last line.
#   tools/make-package.sh [build dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-build}"
build=$(cd "${1:-build}" && pwd)
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
work="$build/package"
src="$work/kelvaro-$version"
rm -rf "$work"
mkdir -p "$src"
# The working tree as it is (uncommitted changes included), without build folders.
tar -C "$top" --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
    --exclude=./debian/kelvaro --exclude=./debian/.debhelper --exclude=./debian/tmp -cf - . \
  | tar -C "$src" -xf -
# Compiler cache, when there is one: debhelper gives the build a home of its own.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  # Paths relative to the copy, so that a copy under another build folder hits the cache too.
  export CCACHE_DIR CCACHE_BASEDIR="$src"
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
(cd "$src" && dpkg-buildpackage -us -uc -b "-j$jobs") > "$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log" >&2
  echo "dpkg-buildpackage failed; the whole log: $work/build.log" >&2
  exit 1
}
# The copy has done its work (a compiler cache keys on the path, not on the files kept).
rm -rf "$src"
deb="$build/kelvaro_${version}_${arch}.deb"
mv "$work/kelvaro_${version}_${arch}.deb" "$deb"
changes="$work/kelvaro_${version}_${arch}.changes"
if command -v lintian >/dev/null; then
  # lintian reads the .changes beside the packages it names.
  cp "$deb" "$work/"
  echo "lintian --pedantic:"
  if ! lintian --pedantic --fail-on error,warning,info,pedantic "$changes"; then
    echo "lintian found the problems above" >&2
    exit 1
  fi
fi
echo "$deb"
