#!/usr/bin/env bash
# Starts the program in a scratch copy of the demo catalogue (made on first use, so the
# template in share/demo is never changed).
set -euo pipefail
build=${1:-build}
demo=${2:-$build/demo-catalogue}
top=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -d "$demo" ]; then
  mkdir -p "$demo"
  cp -r "$top/share/demo/." "$demo/"
  echo "Demo catalogue copied to $demo"
fi
exe=$(cd "$build/bin" && pwd)/kelvaro
# The export plug-in is built with the program; the demo's descriptor starts it from here.
mkdir -p "$demo/Plugins/Export"
ln -sfn "$(cd "$build/bin" && pwd)/kelvaro-export" "$demo/Plugins/Export/kelvaro-export"
# So is the disc reader.
mkdir -p "$demo/Plugins/DiscRead"
ln -sfn "$(cd "$build/bin" && pwd)/kelvaro-discread" "$demo/Plugins/DiscRead/kelvaro-discread"
cd "$demo"
# The demo's dates are written day.month.year, as on a Russian system.
export LC_TIME=${KELVARO_DEMO_LC_TIME:-ru_RU.UTF-8}
exec "$exe" "$@"
