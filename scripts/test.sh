#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh            optimised build
#   scripts/test.sh asan       AddressSanitizer + UndefinedBehaviorSanitizer
#   scripts/test.sh tsan       ThreadSanitizer
#   scripts/test.sh ci         what CI runs: every test under asan, then the
#                              tests labelled "threads" under tsan
# Extra arguments after the preset go to ctest (e.g. -L runtime).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
shift || true

bash scripts/install-deps.sh
# Seconds, before minutes of build: every include against the tree's map
# (docs/include-rules.txt).
python3 scripts/check-includes.py
# Builds run one job per core. About half of a test run's time is spent
# waiting (on child programs, sockets, timers), so tests run two per core,
# as memory allows (about 1.5 GB each at most under the sanitizers).
jobs=$(nproc)
mem_gb=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)
test_jobs=$(( jobs * 2 ))
if [ $(( mem_gb * 2 / 3 )) -lt "$test_jobs" ]; then
  test_jobs=$(( mem_gb * 2 / 3 ))
fi
if [ "$test_jobs" -lt "$jobs" ]; then
  test_jobs=$jobs
fi

# The compiler cache, shared by every clone on this machine (the cache
# directory stays ccache's own): paths under the tree's root are hashed
# relative to it, so a fresh clone elsewhere (CI's) hits what this one left.
# The objects carry no absolute path of the tree (-ffile-prefix-map, in
# CMakeLists.txt). One state of the tree takes about 0.7 GB (asan and tsan
# as CI builds them 0.31 GB, the default build 0.36 GB more); 8 GB keeps a
# dozen states, so CI still finds main's objects after a day of branches.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD
  # The sanitizer builds' test units take a precompiled header
  # (testing/CMakeLists.txt), which ccache caches only when told that the
  # header's macros and __TIME__ may be taken as they were made: the tree
  # uses neither __DATE__ nor __TIME__.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  # Kept in the cache's own settings too, so that a build started by hand
  # does not trim the cache back to ccache's default 5 GB.
  env -u CCACHE_MAXSIZE ccache --max-size "$CCACHE_MAXSIZE" >/dev/null
fi

if [ "$preset" != ci ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$test_jobs" "$@"
  exit
fi

# Both runs go ahead whatever the first one found, so that one report shows
# both; the exit code says whether either failed. Each stage starts with a
# line "== <stage>" (scripts/ci-budget.sh times them by those).
status=0
echo "== configure"
# One fixture cache for both trees: the peer tools' outputs do not depend on
# the sanitizer, so the threaded run reads what the first one made. Like the
# compiler cache it outlives the clone: making the 3,000 or so entries again
# cost a fifth of the ASan tests' processor time. An entry is named by what
# made it (arguments, tool version, input contents) and checked against the
# record beside it, so what a run finds there changes its speed, never its
# verdict. A folder a week keeps stale entries from piling up: a run takes
# this week's, and only folders older than last week are removed, so no run
# loses the folder it is reading.
if [ -n "${QV_FIXTURE_CACHE_DIR:-}" ]; then
  fixture_dir=$QV_FIXTURE_CACHE_DIR
else
  fixture_root=${XDG_CACHE_HOME:-$HOME/.cache}/quovant-fixtures
  this_week=$(date -u +%G-%V)
  last_week=$(date -u -d '7 days ago' +%G-%V)
  mkdir -p "$fixture_root/$this_week"
  for old in "$fixture_root"/*; do
    case ${old##*/} in
      "$this_week" | "$last_week") ;;
      *) rm -rf "$old" ;;
    esac
  done
  fixture_dir=$fixture_root/$this_week
fi
fixtures=(-DQV_FIXTURE_CACHE_DIR="$fixture_dir")
cmake --preset asan "${fixtures[@]}" >/dev/null
cmake --preset tsan "${fixtures[@]}" >/dev/null
echo "== asan build"
cmake --build --preset asan -j "$jobs"
echo "== asan tests: every test"
ctest --preset asan -j "$test_jobs" "$@" || status=1

# Only what the threaded tests need is built under ThreadSanitizer.
echo "== tsan build"
cmake --build --preset tsan -j "$jobs" --target qv_threads_tests
echo "== tsan tests: the tests labelled threads"
ctest --preset tsan -j "$test_jobs" -L '^threads$' "$@" || status=1
exit "$status"
