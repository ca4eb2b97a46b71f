#!/usr/bin/env bash
# The packages installed, removed and purged in a throwaway root
# (throwaway_root.sh) that stands for a host with leftovers of them: the
# empty folders an earlier installation left, a stale registration link,
# an unowned copy of a program, the units masked, and an empty folder of
# another unit's links. None of it may decide the outcome: installing
# registers the modules and enables the units, and removing and purging
# leave the root as it was before installation.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/throwaway_root.sh"

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# As the host would have them. Where /lib is a link (to /usr/lib on a
# merged /usr), the layer holds the folder it leads to: a /lib of the
# layer's own would hide the host's link.
host_layer() {
  local layer=$1 lib
  lib=$(readlink -f /lib)
  mkdir -p "$layer/etc/quovant" "$layer/usr/lib/$multiarch/kxext" "$layer/usr/include/kxext" \
           "$layer$lib/quovant/QVComRegistrations" "$layer/usr/bin" \
           "$layer/etc/systemd/system/printer.target.wants" "$layer/var/lib/systemd/deb-systemd-helper-masked"
  ln -s "/usr/lib/$multiarch/kxext/libQVToolKit.so" \
        "$layer$lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000CC}"
  printf '#!/bin/sh\nexit 1\n' >"$layer/usr/bin/qvregsvr"
  chmod 755 "$layer/usr/bin/qvregsvr"
  ln -s /dev/null "$layer/etc/systemd/system/kxextserver.service"
  : >"$layer/var/lib/systemd/deb-systemd-helper-masked/kxextserver.service"
}

in_throwaway_root "$@"

setup_root
cp "$QV_PKG_DIR"/current/*.deb "$root/tmp/packages/"
# The leftovers are there to be seen, or this test proves nothing.
in_root "multiarch=$multiarch"'
  for path in /etc/quovant /usr/lib/$multiarch/kxext /usr/include/kxext /usr/bin/qvregsvr \
              "/lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000CC}" \
              /etc/systemd/system/kxextserver.service /var/lib/systemd/deb-systemd-helper-masked/kxextserver.service \
              /etc/systemd/system/printer.target.wants; do
    [ -e "$path" ] || [ -L "$path" ] || { echo "the throwaway root lacks the leftover $path"; exit 1; }
  done
  for dir in /etc/quovant /etc/systemd/system/printer.target.wants; do
    [ -z "$(ls -A "$dir")" ] || { echo "$dir is not empty: $(ls -A "$dir")"; exit 1; }
  done'
clear_package_paths '/tmp/packages/*.deb'
root_files >"$scratch/files-before"

in_root "multiarch=$multiarch"'
  dpkg -i /tmp/packages/*.deb </dev/null >/tmp/dpkg-install.log 2>&1 || { cat /tmp/dpkg-install.log; exit 1; }
  regdir=/lib/quovant/QVComRegistrations
  for module in libQVToolKit.so libQVConvertImage.so libKXExtSim.so libTavloreSim.so; do
    n=0
    for link in "$regdir"/*; do
      [ "$(readlink "$link")" = "/usr/lib/$multiarch/kxext/$module" ] && [ -f "$link" ] && n=$((n + 1))
    done
    [ "$n" -gt 0 ] || { echo "$module was not registered:"; ls -l "$regdir"; exit 1; }
  done
  for unit in kxextserver.service qvtavloreserver.service; do
    [ -L "/etc/systemd/system/multi-user.target.wants/$unit" ] || { echo "$unit not enabled"; exit 1; }
    [ ! -L "/etc/systemd/system/$unit" ] || { echo "$unit is masked"; exit 1; }
  done
  echo "installed: modules registered, units enabled"
  packages="vigilplay kxext-dev kxext-sim kxext-services kxext-libs kxext-tools"
  dpkg -r $packages >/tmp/dpkg-remove.log 2>&1 || { cat /tmp/dpkg-remove.log; exit 1; }
  dpkg -P $packages >/tmp/dpkg-purge.log 2>&1 || { cat /tmp/dpkg-purge.log; exit 1; }'
root_files >"$scratch/files-after"
if ! diff "$scratch/files-before" "$scratch/files-after"; then
  echo "FAIL: files left behind or lost by install, remove and purge (above)" >&2
  exit 1
fi
echo "package leftovers: all checks passed"
