#!/usr/bin/env bash
# Renders share/icons/hicolor/scalable/apps/kelvaro.svg (drawn by hand) into the PNG sizes of the hicolor icon theme
# (share/icons/hicolor/<N>x<N>/apps/kelvaro.png). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
svg=$top/share/icons/hicolor/scalable/apps/kelvaro.svg
for n in 16 22 24 32 48 64 128 256; do
  dir=$top/share/icons/hicolor/${n}x${n}/apps
  mkdir -p "$dir"
  rsvg-convert -w "$n" -h "$n" "$svg" -o "$dir/kelvaro.png"
done
echo "Icons written under $top/share/icons/hicolor"
