#!/usr/bin/env bash
# Every kernel family's rows against row 0 over many seeds, on demand (CI
# runs the check with one fresh seed a run).
#   scripts/kernel-sweep.sh [--seeds N] [--first S] [--family GLOB]... [-j JOBS]
#                           [--build DIR | --program PATH] [--timeout SEC] [--logs DIR]
# Runs qv_kernel_check once per family and seed, for the N seeds S, S+1, ...
# (1000 from 0 unless told), of every family or those matching the globs,
# JOBS runs at a time (one per core unless told), each run stopped after SEC
# seconds (300 unless told). Prints each failing family, row, case and seed
# with the command that repeats it, then what ran and what failed; the exit
# code is non-zero when any run failed, faulted or timed out. The program is
# built in DIR (build/default unless told), or PATH is run as it is; the
# output of each failed run is kept in --logs DIR (<build>/kernel-sweep/
# unless told), whose earlier logs are removed first.
# Stopped (Ctrl-C, SIGTERM), it ends the runs under way and says up to which
# seed every family ran: seeds are handed out in order.
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
# Paths given are the caller's, not the tree root's.
from_caller() {
  case "$1" in /*) echo "$1" ;; *) echo "$here/$1" ;; esac
}

usage() {
  echo "usage: scripts/kernel-sweep.sh [--seeds N] [--first S] [--family GLOB]... [-j JOBS]" \
    "[--build DIR | --program PATH] [--timeout SEC] [--logs DIR]" >&2
  exit 2
}

seeds=1000
first=0
jobs=$(nproc)
build=
program=
logs=
timeout_s=300
globs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) [ $# -ge 2 ] || usage; seeds=$2; shift 2 ;;
    --first) [ $# -ge 2 ] || usage; first=$2; shift 2 ;;
    --family) [ $# -ge 2 ] || usage; [ -n "$2" ] || usage; globs+=("$2"); shift 2 ;;
    -j|--jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; [ -n "$2" ] || usage; build=$(from_caller "$2"); shift 2 ;;
    --program) [ $# -ge 2 ] || usage; [ -n "$2" ] || usage; program=$(from_caller "$2"); shift 2 ;;
    --logs) [ $# -ge 2 ] || usage; [ -n "$2" ] || usage; logs=$(from_caller "$2"); shift 2 ;;
    --timeout) [ $# -ge 2 ] || usage; timeout_s=$2; shift 2 ;;
    -h|--help) usage ;;
    *) echo "kernel-sweep.sh: unknown argument $1" >&2; usage ;;
  esac
done
for n in "$seeds" "$jobs" "$timeout_s"; do
  [[ "$n" =~ ^[1-9][0-9]{0,8}$ ]] || { echo "kernel-sweep.sh: not a positive count: $n" >&2; exit 2; }
done
# Seeds stay within what shell arithmetic holds.
[[ "$first" =~ ^(0|[1-9][0-9]{0,17})$ ]] || { echo "kernel-sweep.sh: not a seed: $first" >&2; exit 2; }

if [ -n "$program" ]; then
  [ -z "$build" ] || { echo "kernel-sweep.sh: --build and --program exclude each other" >&2; exit 2; }
  [ -x "$program" ] || { echo "kernel-sweep.sh: $program is no program" >&2; exit 2; }
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  logs=${logs:-$(dirname "$program")/kernel-sweep}
else
  if [ -z "$build" ]; then
    build=build/default
    [ -f "$build/CMakeCache.txt" ] || cmake --preset default >/dev/null
  fi
  [ -f "$build/CMakeCache.txt" ] || { echo "kernel-sweep.sh: $build is no configured build tree" >&2; exit 2; }
  cmake --build "$build" --target qv_kernel_check -j "$jobs" >/dev/null
  program=$(cd "$build/bin" && pwd)/qv_kernel_check
  logs=${logs:-$build/kernel-sweep}
fi

selection=()
for g in ${globs[@]+"${globs[@]}"}; do
  selection+=("--family=$g")
done
list=$("$program" --list ${selection[@]+"${selection[@]}"} 2>&1) || {
  echo "kernel-sweep.sh: $program --list ${selection[*]+${selection[*]}} failed: $list" >&2
  exit 2
}
mapfile -t families < <(sed -n 's/^\([A-Za-z0-9_]*\):.*/\1/p' <<<"$list")
[ ${#families[@]} -gt 0 ] || { echo "kernel-sweep.sh: no family listed" >&2; exit 2; }

mkdir -p "$logs"
logs=$(cd "$logs" && pwd)
# Only the logs of an earlier sweep go: the folder may be one of the user's.
find "$logs" -maxdepth 1 -type f -name '*.log' -delete

# One unit: a family over a run of seeds, one process per seed. Each run
# prints "ok" or "failed" with its family and seed on one line (short enough
# to reach the pipe whole among the other jobs' lines) and, when it failed,
# leaves its output in <family>.<seed>.log. Stopped, a unit stops its run
# (timeout hands the signal on) and leaves no log of it.
sweep_unit() {
  local family=$1 from=$2 count=$3 seed status log='' run=''
  ulimit -c 0
  trap 'if [ -n "$run" ]; then kill -TERM "$run" 2>/dev/null; wait; rm -f "$log"; fi; exit 143' INT TERM
  for ((seed = from; seed < from + count; ++seed)); do
    log=$SWEEP_LOGS/$family.$seed.log
    # SIGABRT first: the check's fault handler then names the case it hung in.
    timeout -s ABRT -k 10 "$SWEEP_TIMEOUT" "$SWEEP_PROGRAM" --family="$family" --seed="$seed" >"$log" 2>&1 &
    run=$!
    status=0
    wait "$run" || status=$?
    if [ "$status" -eq 0 ]; then
      rm -f "$log"
      echo "ok $family $seed"
    else
      echo "failed $family $seed $status"
    fi
    # Cleared once reported: a stop before this removes the run's log.
    run=
  done
}
export -f sweep_unit
export SWEEP_PROGRAM=$program SWEEP_LOGS=$logs SWEEP_TIMEOUT=$timeout_s

# Seeds in runs of 20 a unit, every family's first run before any family's
# second: the slow families are shared out among the jobs, and a fault
# common to most seeds shows within the first minutes.
chunk=20
units() {
  local from f
  for ((from = first; from < first + seeds; from += chunk)); do
    local n=$((first + seeds - from < chunk ? first + seeds - from : chunk))
    for f in "${families[@]}"; do
      echo "$f $from $n"
    done
  done
}

# What one failed run found: its failure lines (family/row/case: detail),
# the fault and the case it hit, or how it ended.
describe() {
  local family=$1 seed=$2 status=$3 log=$logs/$1.$2.log found
  found=$(grep -E '^\[ (FAILED|refused) +\] |^fault while testing ' "$log" | head -n 20 || true)
  if [ "$status" -eq 124 ]; then
    found+=${found:+$'\n'}"timed out after ${timeout_s} s"
  elif [ "$status" -eq 137 ]; then
    found+=${found:+$'\n'}"timed out after ${timeout_s} s, killed 10 s later"
  elif [ "$status" -gt 128 ]; then
    found+=${found:+$'\n'}"died of SIG$(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
  elif [ -z "$found" ]; then
    found="exit status $status: $(tail -n 1 "$log")"
  fi
  sed "s/^/  seed $seed: /" <<<"$found"
  echo "  repeat: $program --family=$family --seed=$seed"
  echo "  output: $log"
}

echo "kernel sweep: ${#families[@]} families, seeds $first to $((first + seeds - 1)), $jobs jobs, ${timeout_s} s a run"
start=$(date +%s)
ran=0
failed=0
stopped=
expected=$((${#families[@]} * seeds))
step=$(((expected + 9) / 10))
declare -A failedFamilies=() perSeed=()
# The jobs in a session of their own, so that a stop reaches every one.
exec 3< <(exec setsid xargs -P "$jobs" -L 1 bash -c 'sweep_unit "$@"' _ < <(units))
workers=$!
trap 'stopped=1; kill -TERM -- -"$workers" 2>/dev/null' INT TERM
while read -r -u 3 verdict family seed status; do
  ran=$((ran + 1))
  perSeed[$seed]=$((${perSeed[$seed]:-0} + 1))
  if [ "$expected" -ge 100 ] && [ $((ran % step)) -eq 0 ] && [ "$ran" -lt "$expected" ]; then
    echo "kernel sweep: $ran of $expected runs, $failed failed, $(($(date +%s) - start)) s"
  fi
  if [ "$verdict" != ok ]; then
    failed=$((failed + 1))
    failedFamilies[$family]=$((${failedFamilies[$family]:-0} + 1))
    # A family wrong on most seeds is told in full three times, then counted.
    if [ "${failedFamilies[$family]}" -le 3 ]; then
      echo "FAILED $family seed $seed"
      describe "$family" "$seed" "$status"
      [ "${failedFamilies[$family]}" -lt 3 ] || echo "  (its further failures are only counted; their logs are kept)"
    fi
  fi
done
# Stopped: the pipe ends once every job has ended its run.
[ -z "$stopped" ] || cat <&3 >/dev/null || true
elapsed=$(($(date +%s) - start))

if [ -n "$stopped" ] || [ "$ran" -ne "$expected" ]; then
  # Seeds are handed out in order: say how far every family got.
  upto=$first
  while [ "$upto" -lt $((first + seeds)) ] && [ "${perSeed[$upto]:-0}" -eq "${#families[@]}" ]; do
    upto=$((upto + 1))
  done
  reach="no seed ran for every family"
  [ "$upto" -eq "$first" ] || reach="every family ran on seeds $first to $((upto - 1))"
  echo "kernel sweep: stopped after ${elapsed} s: $ran runs of $expected, $failed failed; $reach"
else
  echo "kernel sweep: ${#families[@]} families x $seeds seeds = $ran runs of $expected in ${elapsed} s: $failed failed"
fi
for f in "${!failedFamilies[@]}"; do
  echo "  $f: ${failedFamilies[$f]} of $seeds seeds failed"
done | sort
[ "$failed" -eq 0 ] && [ "$ran" -eq "$expected" ]
