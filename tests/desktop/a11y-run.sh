#!/usr/bin/env bash
# Starts the program with its windows open on a copy of the demo catalogue, with an
# accessibility bus of its own, and walks what a screen reader is told.
#   a11y-run.sh <kelvaro> <demo folder> <walker>
set -euo pipefail
program=$1 demo=$2 walker=$3
if [ -z "${KELVARO_A11Y_INNER:-}" ]; then
  export KELVARO_A11Y_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$@"
fi
# The program ends on SIGTERM like on its close button, saving first: wait for it.
work=$(mktemp -d); trap 'kill ${pid:-} ${bus:-} 2>/dev/null || true; wait ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$demo/." "$work/"
# No overdue loan: the boxes of the first refresh would stand in front of the windows.
: > "$work/Dolg.lst"
/usr/bin/python3 - "$work/Disks" <<'PY'
import pathlib, sys
for f in pathlib.Path(sys.argv[1]).glob("*.dat"):
    lines = f.read_bytes().split(b"\r\n")
    keep = 3 if lines[0] == "Чужой".encode("cp1251") else 1
    f.write_bytes(b"".join(l + b"\r\n" for l in lines[:keep]))
PY
export XDG_RUNTIME_DIR=$work/run; mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb LC_TIME=ru_RU.UTF-8
/usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
sleep 0.5
disks=$(tr -cd '\n' < "$work/Base.lst" | wc -c)
(cd "$work" && exec "$program" -multiwindows -nowarn) > "$work/program.log" 2>&1 & pid=$!
/usr/bin/python3 "$walker" "$disks" || { echo "--- program output:"; cat "$work/program.log"; exit 1; }
