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
jobs=$(nproc)

# The compiler cache, shared by every clone on this machine (the cache
# directory stays ccache's own): paths under the tree's root are hashed
# relative to it, so a fresh clone elsewhere (CI's) hits what this one left.
# The objects carry no absolute path of the tree (-ffile-prefix-map, in
# CMakeLists.txt). The size holds the default, asan and tsan builds of the
# whole tree with the fuzz objects with room to grow.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}
  # Kept in the cache's own settings too, so that a build started by hand
  # does not trim the cache back to ccache's default 5 GB.
  env -u CCACHE_MAXSIZE ccache --max-size "$CCACHE_MAXSIZE" >/dev/null
fi

if [ "$preset" != ci ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" "$@"
  exit
fi

# Both runs go ahead whatever the first one found, so that one report shows
# both; the exit code says whether either failed.
status=0
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
echo "== asan: every test"
ctest --preset asan -j "$jobs" "$@" || status=1

# Only what the threaded tests need is built under ThreadSanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target qv_threads_tests
echo "== tsan: the tests labelled threads"
ctest --preset tsan -j "$jobs" -L '^threads$' "$@" || status=1
exit "$status"
