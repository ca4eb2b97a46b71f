#!/usr/bin/env bash
# Installs what is missing, builds everything, and starts the main job:
# the sample playout server on the simulated board.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

if [ ! -x build/default/bin/vigilplay ]; then
  echo "run: everything is built; the playout server is not part of this tree yet, so there is nothing to start."
  exit 0
fi
exec build/default/bin/vigilplay "$@"
