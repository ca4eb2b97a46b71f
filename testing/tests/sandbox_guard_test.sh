#!/usr/bin/env bash
# A sandboxed test program started by hand, outside ctest, must still keep
# its writes to /etc away from the host.
set -euo pipefail
program=$1
marker="qvsandbox-guard-$$-$RANDOM"
QV_GUARD_MARKER=$marker env -u QV_SANDBOXED "$program" --gtest_filter='SandboxGuard.*' >/dev/null
if [ -e "/etc/quovant/$marker" ]; then
  rm -f "/etc/quovant/$marker"
  rmdir /etc/quovant 2>/dev/null || true
  echo "a program run by hand wrote the host's /etc/quovant" >&2
  exit 1
fi
