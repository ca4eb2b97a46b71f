#!/usr/bin/env bash
# Upgrades kxext-libs and kxext-tools from a lower version to this tree's in
# a throwaway root (throwaway_root.sh): the configuration file the
# administrator changed stays changed, a registration link that went stale
# is made anew, and purging afterwards removes the package's links but not
# a link of the administrator's own in the same directory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/throwaway_root.sh"
in_throwaway_root "$@"

setup_root
mkdir -p "$root/tmp/packages/lower" "$root/tmp/packages/current"
cp "$QV_PKG_DIR"/lower/kxext-libs_*.deb "$QV_PKG_DIR"/lower/kxext-tools_*.deb "$root/tmp/packages/lower/"
cp "$QV_PKG_DIR"/current/kxext-libs_*.deb "$QV_PKG_DIR"/current/kxext-tools_*.deb "$root/tmp/packages/current/"
clear_package_paths '/tmp/packages/*/*.deb'

in_root '
  regdir=/lib/quovant/QVComRegistrations
  conf=/etc/quovant/qvcom.conf
  dpkg -i /tmp/packages/lower/*.deb </dev/null >/tmp/dpkg-lower.log 2>&1 || { cat /tmp/dpkg-lower.log; exit 1; }
  lower=$(dpkg-query -W -f="\${Version}" kxext-libs)
  [ "$lower" = 0.0.1 ] || { echo "installed $lower, not the lower version"; exit 1; }
  moduledir=$(dirname "$(readlink "$(ls -d "$regdir"/* | head -n 1)")")

  # The administrator tunes the configuration, a link goes stale (its
  # module moved away and back, say) and one of their own joins the links.
  printf "# tuned by the administrator\n" >>"$conf"
  cp "$conf" /tmp/conf-tuned
  stale=$(for link in "$regdir"/*; do
            [ "$(readlink "$link")" = "$moduledir/libQVToolKit.so" ] && { echo "$link"; break; }
          done)
  [ -n "$stale" ] || { echo "no link to libQVToolKit.so"; exit 1; }
  ln -sfn /nonexistent/libQVToolKit.so "$stale"
  ln -s /opt/site/libSiteModule.so "$regdir/{00000000-0000-0000-0000-0000000000AA}"

  dpkg -i /tmp/packages/current/*.deb </dev/null >/tmp/dpkg-upgrade.log 2>&1 ||
    { cat /tmp/dpkg-upgrade.log; exit 1; }
  current=$(dpkg-query -W -f="\${Version}" kxext-libs)
  dpkg --compare-versions "$current" gt "$lower" || { echo "$current is not above $lower"; exit 1; }
  echo "upgraded kxext-libs $lower -> $current"

  cmp -s "$conf" /tmp/conf-tuned || { echo "the tuned configuration was replaced:"; cat "$conf"; exit 1; }
  [ "$(readlink "$stale")" = "$moduledir/libQVToolKit.so" ] ||
    { echo "$stale still points at $(readlink "$stale")"; exit 1; }
  for link in "$regdir"/*; do
    case "$link" in *-0000000000AA\}) continue ;; esac
    [ -f "$link" ] || { echo "$link points at nothing"; exit 1; }
  done
  echo "configuration kept, links refreshed"

  dpkg -P kxext-libs kxext-tools </dev/null >/tmp/dpkg-purge.log 2>&1 || { cat /tmp/dpkg-purge.log; exit 1; }
  left=$(ls -A "$regdir")
  [ "$left" = "{00000000-0000-0000-0000-0000000000AA}" ] ||
    { echo "after purging, the registrations are: $left"; exit 1; }
  [ ! -e "$conf" ] || { echo "purging left $conf"; exit 1; }
  echo "purged: the administrator'\''s own link alone is left"'
echo "package upgrade: all checks passed"
