#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build: tools/run-fuzz.sh BUILD SECONDS
# SECONDS 0 runs each target once over the committed seeds; otherwise each target runs that
# long from the seeds plus what earlier runs found (kept in BUILD/fuzz-corpus/<target>).
# A crash or a broken property stops with the input saved as BUILD/fuzz-findings/<target>-*.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-25}
here=$(cd "$(dirname "$0")/.." && pwd)
seeds="$here/fuzz/corpus"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/fuzz-findings"
status=0
for binary in "$build"/bin/fuzz_*; do
  target=$(basename "$binary")
  name=${target#fuzz_}
  if [ ! -d "$seeds/$name" ]; then
    echo "no seeds for $target in $seeds/$name" >&2
    status=1
    continue
  fi
  if [ "$seconds" = 0 ]; then
    echo "== $target: $(ls "$seeds/$name" | wc -l) seeds"
    "$binary" -runs=0 -artifact_prefix="$build/fuzz-findings/$name-" "$seeds/$name" 2>&1 | tail -n 3 || status=1
  else
    corpus="$build/fuzz-corpus/$name"
    mkdir -p "$corpus"
    echo "== $target: $seconds s"
    log="$build/fuzz-findings/$name.log"
    if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
         -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" \
         "$corpus" "$seeds/$name" >"$log" 2>&1; then
      grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units)' "$log" || true
    else
      status=1
      grep -E -B2 -A20 '(ERROR|property does not hold|SUMMARY|Test unit written)' "$log" | head -60 || tail -20 "$log"
    fi
  fi
done
exit $status
