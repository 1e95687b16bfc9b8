#!/usr/bin/env bash
# `make bench`: writes the benchmark catalogues once into the build folder (never into the
# source tree), then runs the benchmark program, which prints one table with every figure,
# the ratios and whether each target is met. Exit status 3 means a target was missed.
#
#   tools/run-bench.sh <build dir> [benchmark flags...]
#   KELVARO_BENCH_SIZES=1000,10000 tools/run-bench.sh build     (a quicker run)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
bin="$build/bin"
if [ ! -x "$bin/kelvaro_bench" ] || [ ! -x "$bin/kelvaro_bench_catalogue" ]; then
  echo "The benchmarks were not built: they need Google Benchmark (libbenchmark-dev, see" >&2
  echo "tools/debian-packages.txt); configure the build again once it is installed." >&2
  exit 1
fi

sizes=${KELVARO_BENCH_SIZES:-1000,10000,100000}
catalogues="$build/bench-catalogues"
mkdir -p "$catalogues"
for n in ${sizes//,/ }; do
  echo "Catalogue of $n disks: $("$bin/kelvaro_bench_catalogue" --reuse "$catalogues/disks-$n" "$n")"
done
# The long type and debtor lists: 1,000 disks with 100,000 of each, beside the plain 1,000.
echo "Catalogue of 1000 disks: $("$bin/kelvaro_bench_catalogue" --reuse "$catalogues/disks-1000" 1000)"
echo "Catalogue with long lists: $("$bin/kelvaro_bench_catalogue" --reuse --wide-lists "$catalogues/disks-1000-wide" 1000)"

# Offscreen windows; UTF-8 file names; the dates of the catalogues are day.month.year.
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
exec "$bin/kelvaro_bench" --catalogues="$catalogues" --sizes="$sizes" \
  --table-out="$build/bench-table.md" \
  --benchmark_out="$build/bench-results.json" --benchmark_out_format=json "$@"
