#!/usr/bin/env bash
# Measures what CI costs: runs .ci/run from a fresh clone of this tree's
# main branch in a temporary folder, on N cores, and prints the wall time of
# each stage with the compiler cache's hit rate.
#   scripts/ci-budget.sh [--cores N] [--cpus LIST] [--cold] [--keep]
#     --cores N   run on N cores (2 unless told): taskset over the first N
#                 processors this script may use, so nproc, and with it
#                 every -j of the build and the tests, says N
#     --cpus LIST the processors to run on instead (taskset's list form,
#                 e.g. 4-11); --cores is then their count
#     --cold      start from an empty compiler cache and fixture cache of
#                 its own (the machine's are neither read nor written);
#                 without it both are used as they are, warm from earlier runs
#     --keep      leave the temporary folder behind, with the full log
# After the stage table it names every failed test and prints the 20
# costliest tests of each test stage (seconds a test held its slot). The log
# of a failed run is kept, whatever --keep says, and its path printed.
# The developer's work tree is only read (git clone), never written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cores=2
cpus=
cold=0
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --cores) cores=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --cold) cold=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--cores N] [--cpus LIST] [--cold] [--keep]" >&2; exit 2 ;;
  esac
done

if [ -z "$cpus" ]; then
  # The first N processors of those this process may run on.
  mapfile -t allowed < <(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)), sep="\n")')
  if [ "$cores" -gt "${#allowed[@]}" ]; then
    echo "ci-budget: $cores cores asked, ${#allowed[@]} available" >&2
    exit 2
  fi
  cpus=$(IFS=,; echo "${allowed[*]:0:$cores}")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ci-budget.XXXXXX")
status=0
cleanup() {
  if [ "$status" != 0 ] && [ "$keep" != 1 ] && [ -f "$work/log" ]; then
    # A failed run's log outlives its clone: it names what failed.
    kept=${TMPDIR:-/tmp}/ci-budget-$(date +%Y%m%d-%H%M%S).log
    cp "$work/log" "$kept" && echo "ci-budget: log of the failed run kept in $kept"
  fi
  if [ "$keep" = 1 ]; then
    echo "ci-budget: kept $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

git clone --quiet --branch main "$root" "$work/src"
# CI finds a read-only copy of shared/ beside its clone.
if [ -d "$root/../shared" ]; then
  ln -s "$(cd "$root/../shared" && pwd)" "$work/shared"
fi
commit=$(git -C "$work/src" rev-parse --short HEAD)

if [ "$cold" = 1 ]; then
  export CCACHE_DIR=$work/ccache
  export QV_FIXTURE_CACHE_DIR=$work/fixture-cache
fi
# The run's own compiles, apart from whatever else this machine compiles
# meanwhile in the same cache.
export CCACHE_STATSLOG=$work/ccache-stats.log

# Each output line gets the time it was printed; the stages start at the
# lines scripts/test.sh prints for them.
start=$EPOCHREALTIME
set +e
( cd "$work/src" && CI=true taskset -c "$cpus" bash .ci/run </dev/null 2>&1 ) |
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$work/log"
status=${PIPESTATUS[0]}
set -e
end=$EPOCHREALTIME

hits=0
miss=0
if [ -f "$CCACHE_STATSLOG" ]; then
  hits=$(grep -Ec '^(direct|preprocessed)_cache_hit$' "$CCACHE_STATSLOG" || true)
  miss=$(grep -c '^cache_miss$' "$CCACHE_STATSLOG" || true)
fi

python3 - "$work/log" "$start" "$end" "$hits" "$miss" "$status" "$commit" "$cpus" "$cold" <<'EOF'
import re, sys
log, start, end, hits, miss, status, commit, cpus, cold = sys.argv[1:]
start, end = float(start), float(end)
hits, miss = int(hits), int(miss)
# scripts/test.sh prints "== <stage>" as each stage begins.
marks = [(start, "install")]
tests = {}
# Per test stage: every test's time as ctest reports it, and the ones that
# did not pass (ctest's own list after its summary line).
times = {}
failed = {}
in_failed = False
for line in open(log, errors="replace"):
    t, _, text = line.rstrip("\n").partition(" ")
    m = re.match(r"== (configure|asan build|asan tests|tsan build|tsan tests)\b", text)
    if m:
        marks.append((float(t), m.group(1)))
        in_failed = False
    stage = marks[-1][1]
    m = re.search(r"tests passed, (\d+) tests failed out of (\d+)", text)
    if m:
        tests[stage] = f"{int(m.group(2)) - int(m.group(1))}/{m.group(2)} passed"
    m = re.match(r"\s*\d+/\d+ Test\s+#\d+: (\S+) .*?([\d.]+) sec", text)
    if m:
        times.setdefault(stage, []).append((float(m.group(2)), m.group(1)))
    if text.startswith("The following tests FAILED:") or text.startswith("The following tests did not run:"):
        in_failed = text.startswith("The following tests FAILED:")
        continue
    m = re.match(r"\s+\d+ - (\S+) \((.*)\)", text)
    if in_failed and m:
        failed.setdefault(stage, []).append(f"{m.group(1)} ({m.group(2)})")
    elif in_failed and not text.startswith("\t") and not text.startswith(" "):
        in_failed = False
marks.append((end, None))
print(f"ci-budget: main {commit}, cpus {cpus}, {'cold' if cold == '1' else 'warm'} cache, exit {status}")
for (t0, name), (t1, _) in zip(marks, marks[1:]):
    extra = f"  {tests[name]}" if name in tests else ""
    print(f"  {name:<12} {(t1 - t0) / 60:6.1f} min{extra}")
rate = 100.0 * hits / (hits + miss) if hits + miss else 0.0
print(f"  {'total':<12} {(end - start) / 60:6.1f} min  cache {hits} hits, {miss} misses ({rate:.1f} %)")
for stage, names in failed.items():
    print(f"failed in {stage}:")
    for n in names:
        print(f"  {n}")
for stage, rows in times.items():
    rows.sort(reverse=True)
    total = sum(r[0] for r in rows)
    print(f"costliest of {stage} ({len(rows)} tests, {total:.0f} s in all):")
    for sec, name in rows[:20]:
        print(f"  {sec:8.1f} s  {100 * sec / total if total else 0:4.1f} %  {name}")
EOF
exit "$status"
