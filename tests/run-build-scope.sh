#!/usr/bin/env bash
# `make run` builds the program and what it runs, not the tests: a tree configured without
# tests has no test, fuzz target, benchmark or screenshot tool, and in a tree with them the
# target kelvaro_runtime needs exactly what that tree builds.
#   run-build-scope.sh <source dir> <build dir with tests> <cmake>
set -euo pipefail
top=$1 full=$2 cmake=$3
fail() { echo "FAIL: $*"; exit 1; }
run="$full/run-scope"
rm -rf "$run"
"$cmake" -S "$top" -B "$run" -G Ninja -DKELVARO_TESTS=OFF > "$run.log" 2>&1 || { cat "$run.log"; fail "configure without tests failed"; }

tests=$(cd "$run" && ctest -N | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || fail "a tree without tests registers $tests tests"

inputs() { ninja -C "$1" -t inputs "$2" | sed "s|^$1/||" | sort -u; }
run_inputs=$(inputs "$run" all)
leaked=$(grep -E "^$top/(tests|fuzz|bench|tools/screenshots)/" <<<"$run_inputs" || true)
[ -z "$leaked" ] || { echo "$leaked" | head; fail "the run build compiles test sources"; }
grep -qx "$top/app/main.cpp" <<<"$run_inputs" || fail "the run build lacks the program"

full_inputs=$(inputs "$full" kelvaro_runtime)
if ! diff <(echo "$full_inputs") <(echo "$run_inputs"); then
  fail "kelvaro_runtime in a tree with tests needs other files than a tree without them"
fi
rm -rf "$run" "$run.log"
echo "the run build holds the program only ($(wc -l <<<"$run_inputs") inputs)"
