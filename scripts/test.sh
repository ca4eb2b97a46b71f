#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh            optimised build
#   scripts/test.sh asan       AddressSanitizer + UndefinedBehaviorSanitizer
#   scripts/test.sh tsan       ThreadSanitizer
# Extra arguments after the preset go to ctest (e.g. -L runtime).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
shift || true

bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" "$@"
