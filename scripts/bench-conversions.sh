#!/usr/bin/env bash
# The conversion pairs beside libyuv and libswscale: qv_color_conversion_benchmark
# pinned to a few cores, each pair hot and cold, through qvConvertImage and
# through the built module's IColorConversion, RGB rows bottom-up and
# top-down. Prints the machine's load, then the benchmark's closing
# Markdown table (best of the rounds; ratios above 1: ours is faster).
#
#   scripts/bench-conversions.sh [ROUNDS] [FILTER]
#     ROUNDS  repetitions of every pair (3)
#     FILTER  a benchmark regex (every pair)
#
# QV_BENCH_CPUS chooses the cores (12-15); QV_BENCH_ISA (plain, sse2, ssse3,
# avx2, ... or a mask 0x...) has qvConvertImage take that level's rows
# (native unless told). Uses build/default, built here.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
filter=${2:-.}
case $rounds in
  ''|*[!0-9]*) echo "usage: $0 [ROUNDS] [FILTER]" >&2; exit 2 ;;
esac
if [ "$rounds" -lt 1 ] || [ "$rounds" -gt 20 ]; then
  echo "bench-conversions: ROUNDS must lie in 1..20" >&2
  exit 2
fi
cpus=${QV_BENCH_CPUS:-12-15}
isa=()
[ -n "${QV_BENCH_ISA:-}" ] && isa=(--isa="$QV_BENCH_ISA")
cmake --preset default >/dev/null
cmake --build --preset default --target qv_color_conversion_benchmark -j 4 >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(getconf _NPROCESSORS_ONLN) cores; pinned to cores $cpus; isa ${QV_BENCH_ISA:-native}"
# One thread pinned; the per-run lines go to the log, the table to stdout.
taskset -c "$cpus" build/default/bin/qv_color_conversion_benchmark "${isa[@]}" --benchmark_filter="$filter" \
  --benchmark_repetitions="$rounds" --benchmark_min_time=0.2 >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
grep -E 'ERROR|error' "$log" >&2 || true
sed -n '/^| pair /,$p' "$log"
