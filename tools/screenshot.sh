#!/usr/bin/env bash
# Renders every window on a copy of the demo catalogue into PNG files under Xvfb.
#   tools/screenshot.sh [build] [out-dir] [skin]   (a skin of share/demo/Skins, made active)
set -euo pipefail
build=${1:-build}
out=${2:-$build/screenshots}
skin=${3:-}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$top/share/demo/." "$work/"
exe=$(cd "$build/bin" && pwd)/kelvaro-screenshots
cd "$work"
if [ -n "$skin" ]; then
  printf '%s\r\n' "$skin" | iconv -f UTF-8 -t CP1251 > Skin.cfg
fi
LC_TIME=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" "$exe" "$work" "$out"
echo "Screenshots in $out"
