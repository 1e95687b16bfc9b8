#!/usr/bin/env bash
# The menu entry's launcher opens the catalogue in $XDG_DATA_HOME/kelvaro (created on first
# use, also when the data home itself is missing) and writes nothing into the home folder.
set -euo pipefail
launcher=$1
scratch=$(mktemp -d); trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

run_until_base_written() { # folder-to-watch, then the environment for the launcher
  local folder=$1; shift
  (cd "$scratch/home" && env "$@" "$launcher") >"$scratch/log" 2>&1 &
  pid=$!
  for _ in $(seq 1 400); do
    [ -e "$folder/Base.lst" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  [ -e "$folder/Base.lst" ] || { echo "no Base.lst in $folder"; cat "$scratch/log"; exit 1; }
  [ -d "$folder/Disks" ] || { echo "no Disks in $folder"; exit 1; }
}

mkdir -p "$scratch/home"
# The default data home under HOME, which does not exist yet.
run_until_base_written "$scratch/home/.local/share/kelvaro" HOME="$scratch/home" XDG_DATA_HOME=
# An explicit data home.
run_until_base_written "$scratch/xdg/kelvaro" HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg"
# Nothing of the catalogue landed in the home folder or the folder it was started from. The
# cache and configuration folders are the media layer's (GStreamer keeps its plug-in registry
# in the cache), not the catalogue's.
stray=$(find "$scratch/home" -maxdepth 1 -mindepth 1 ! -name .local ! -name .cache ! -name .config)
stray_catalogue=$(find "$scratch/home/.cache" "$scratch/home/.config" \( -name Base.lst -o -name Disks \) 2>/dev/null || true)
stray="$stray$stray_catalogue"
[ -z "$stray" ] || { echo "written into the home folder: $stray"; exit 1; }
echo "launcher uses the data home"
