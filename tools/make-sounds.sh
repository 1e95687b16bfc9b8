#!/usr/bin/env bash
# Synthesises the demo catalogue's two sound themes with sox: every event of the table, short
# sounds, Classic as WAV and Modern as Ogg Vorbis, and Sound/Theme.dat naming Classic.
#   tools/make-sounds.sh [target folder]   (default: share/demo/Sound)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../share/demo/Sound}
command -v sox >/dev/null || { echo "sox is missing (tools/debian-packages.txt)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
# note DURATION WAVE FREQ [EXTRA EFFECTS...]: one note into the next numbered piece.
piece=0
note() {
  local dur=$1 wave=$2 freq=$3; shift 3
  piece=$((piece + 1))
  sox -R -n -r $rate -c 1 -b 16 "$work/p$(printf %03d $piece).wav" \
      synth "$dur" "$wave" "$freq" "$@" fade q 0.005 "$dur" 0.03 gain -n -6
}
rest() {
  piece=$((piece + 1))
  sox -R -n -r $rate -c 1 -b 16 "$work/p$(printf %03d $piece).wav" trim 0 "$1"
}
# join FILE: the pieces so far, one after the other, into FILE; then start afresh.
join() {
  local target=$1; shift
  sox "$work"/p*.wav "$@" "$target"
  rm -f "$work"/p*.wav
  piece=0
}

theme() {
  local name=$1 ext=$2 wave=$3 sweep=$4 tone=$5
  local dir="$out/$name"
  mkdir -p "$dir"
  rm -f "$dir"/*
  local enc=()
  [ "$ext" = ogg ] && enc=(-C 3)

  note 0.10 $wave C5 ; note 0.10 $wave E5 ; note 0.10 $wave G5 ; note 0.25 $wave C6 $tone
  join "$dir/Run.$ext" "${enc[@]}"
  note 0.10 $wave C6 ; note 0.10 $wave G5 ; note 0.10 $wave E5 ; note 0.30 $wave C5 $tone
  join "$dir/Exit.$ext" "${enc[@]}"
  note 0.07 $wave E5 ; note 0.12 $wave A5
  join "$dir/Ok.$ext" "${enc[@]}"
  note 0.07 $wave A4 ; note 0.14 $wave E4
  join "$dir/Cancel.$ext" "${enc[@]}"
  note 0.25 $sweep 400-1200
  join "$dir/DiskAdd.$ext" "${enc[@]}"
  note 0.08 $wave G5 ; note 0.20 $sweep 900-300
  join "$dir/DiskGive.$ext" "${enc[@]}"
  note 0.20 $sweep 300-900 ; note 0.08 $wave G5
  join "$dir/DiskGet.$ext" "${enc[@]}"
  note 0.30 brownnoise 0 lowpass 1500
  join "$dir/DiskDel.$ext" "${enc[@]}"
  note 0.09 square 880 ; rest 0.06 ; note 0.09 square 880 ; rest 0.06 ; note 0.18 square 660
  join "$dir/DiskAlert.$ext" "${enc[@]}"
  note 0.025 sine 2200
  join "$dir/Click.$ext" "${enc[@]}"
  note 0.18 $wave C5 ; note 0.18 $wave F5 ; note 0.18 $wave A5 ; note 0.18 $wave C6
  note 0.18 $wave A5 ; note 0.50 $wave F5 $tone
  join "$dir/Credits.$ext" "${enc[@]}"
}

mkdir -p "$out"
# Classic: plucked strings, plain PCM WAV. Modern: soft triangles, Ogg Vorbis.
theme Classic wav pluck sine "reverb 20"
theme Modern ogg triangle triangle "tremolo 8 40"
printf 'Classic\r\n.wav\r\n' > "$out/Theme.dat"
ls -l "$out"/*
