#!/usr/bin/env bash
# scripts/package.sh: builds the Release configuration (build/release, its
# install prefix /usr) and the Debian packages of it into build/package/,
# then checks them with lintian. QV_JOBS sets the build's parallelism
# (default: one job a core). Install the result with
#   sudo apt install ./build/package/*.deb
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR=$root
jobs=${QV_JOBS:-$(nproc)}
build=$root/build/release
out=$root/build/package

# No benchmarks, and of the rest only what the packages hold is built.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DQV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target qv_deliverables

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
# CPack's staging folder is no package.
rm -rf "$out/_CPack_Packages"

# Each tag lintian may still raise is overridden, with its reason, in
# packaging/lintian/<package>; anything else fails the build.
lintian --fail-on error,warning --tag-display-limit 0 "$out"/*.deb

echo
for deb in "$out"/*.deb; do
  printf '%-48s %8s KiB\n' "$(basename "$deb")" "$(( $(stat -c %s "$deb") / 1024 ))"
done
