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
# The demo brings the export plug-in's descriptor only: its program is the package's own, found
# beside the program (build/lib/kelvaro/plugins). Copies made by older versions held a link to
# it here, which now points out of Plugins and would be refused.
if [ -L "$demo/Plugins/Export/kelvaro-export" ]; then
  rm -f "$demo/Plugins/Export/kelvaro-export"
  rmdir "$demo/Plugins/Export" 2>/dev/null || true
fi
cd "$demo"
# The demo's dates are written day.month.year, as on a Russian system.
export LC_TIME=${KELVARO_DEMO_LC_TIME:-ru_RU.UTF-8}
exec "$exe" "$@"
