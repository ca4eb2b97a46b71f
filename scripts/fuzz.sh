#!/usr/bin/env bash
# Long fuzz runs, on demand (CI runs each target briefly through ctest).
#   scripts/fuzz.sh [TARGET...] [--runs N | --seconds S] [--jobs J]
# Runs every fuzz target, or the ones named, from its committed seed corpus
# into a fresh scratch corpus under build/default/fuzz/<target>/, for N
# executions (10 million unless told) or S seconds, with J parallel jobs
# (one per core unless told). Prints one summary line per target and the
# path of every reproducer found; the exit code is non-zero when any target
# crashed, hung, ran out of memory or leaked.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [TARGET...] [--runs N | --seconds S] [--jobs J]" >&2
  exit 2
}

runs=10000000
seconds=
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) [ $# -ge 2 ] || usage; runs=$2; seconds=; shift 2 ;;
    --seconds) [ $# -ge 2 ] || usage; seconds=$2; runs=; shift 2 ;;
    --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; usage ;;
    *) targets+=("$1"); shift ;;
  esac
done
for n in ${runs:+"$runs"} ${seconds:+"$seconds"} "$jobs"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: not a positive count: $n" >&2; exit 2; }
done

bash scripts/install-deps.sh
cmake --preset default >/dev/null
build=build/default

# Each fuzz target is registered as the ctest case fuzz.<target>, whose
# command (known once the program is built) names the program, then its
# corpus folder and its seed folders (none, one, or its own and another's).
fuzz_cases() {
  ctest --test-dir "$build" -L '^fuzz$' --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command", [""])
    folders = [a for a in command[1:] if not a.startswith("-")]
    print(test["name"][len("fuzz."):], command[0], *folders[1:], sep="\t")
'
}
known=$(fuzz_cases | cut -f1)
if [ -z "$known" ]; then
  echo "fuzz.sh: no fuzz targets (they need clang++ with its fuzzer runtime)" >&2
  exit 1
fi
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets <<<"$known"
fi
for t in "${targets[@]}"; do
  grep -qx -- "$t" <<<"$known" || { echo "fuzz.sh: no fuzz target $t (known: $(echo $known))" >&2; exit 2; }
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
catalogue=$(fuzz_cases)

failed=0
for t in "${targets[@]}"; do
  IFS=$'\t' read -r -a fields < <(grep -P "^\Q$t\E\t" <<<"$catalogue")
  program=${fields[1]}
  seeds=("${fields[@]:2}")
  work=$build/fuzz/$t
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  limit=(-runs="$runs")
  [ -n "$seconds" ] && limit=(-max_total_time="$seconds")
  # Fork mode shares one corpus among the jobs and keeps going past
  # nothing: the first crash, hang or leak ends the run with its reproducer.
  "$program" -fork="$jobs" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "${seeds[@]}" >"$work/fuzz.log" 2>&1 || true

  # The last progress line: "#<executions>: cov: <c> ft: <f> corp: <n> ...".
  progress=$(grep -E '^#[0-9]+: cov:' "$work/fuzz.log" | tail -n 1 || true)
  executions=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$progress")
  coverage=$(sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+).*/\1 edges, \2 features/p' <<<"$progress")
  inputs=$(find "$work/corpus" -type f | wc -l)

  # The slowest input of the final corpus: each runs 100 times on its own, so
  # ten times the milliseconds libFuzzer reports for it are microseconds per run.
  slowest=$(find "$work/corpus" -type f -print0 |
    xargs -0 -r -n 500 "$program" -runs=100 2>&1 |
    sed -nE 's/^Executed (.*) in ([0-9]+) ms$/\2\t\1/p' | sort -n -r | head -n 1 || true)

  if [ -n "$slowest" ]; then
    slowest="$(( ${slowest%%$'\t'*} * 10 )) µs per run (${slowest#*$'\t'})"
  else
    slowest="none"
  fi

  mapfile -t reproducers < <(find "$work/artifacts" -type f | sort)
  echo "$t: ${executions:-0} executions, coverage ${coverage:-unknown}, $inputs inputs," \
       "${#reproducers[@]} crashes/hangs/leaks, slowest input $slowest"
  if [ ${#reproducers[@]} -gt 0 ] || [ -z "$progress" ]; then
    failed=1
    for r in "${reproducers[@]}"; do echo "  reproducer: $r (run: $program $r)"; done
    [ -z "$progress" ] && echo "  no progress reported; see $work/fuzz.log"
  fi
done
exit "$failed"
