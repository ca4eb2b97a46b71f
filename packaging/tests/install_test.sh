#!/usr/bin/env bash
# Installs every package into a throwaway root (throwaway_root.sh), then:
# the registration links point at the installed modules; a client built
# with nothing but pkg-config's qvruntime flags creates ConvertImage through
# them and converts a UYVY picture to BGRA (and so does one built through
# find_package(qvruntime)); kxextserver -D runs against the
# simulated board manager and stops on SIGTERM with exit 0; vigilplay
# serves its page; installing again changes nothing; and removing and
# purging the packages leaves no registration link and no file behind and
# loses nothing of the administrator's: their own files in the packages'
# folders and their own registration link stay, their change to the
# configuration file outlives a removal and goes with the purge.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/throwaway_root.sh"
in_throwaway_root "$@"

setup_root
cp "$QV_PKG_DIR"/current/*.deb "$root/tmp/packages/"
cp "$here/convert_client.cpp" "$QV_PKG_SOURCE/sample/web/index.html" "$root/tmp/tests/"

clear_package_paths '/tmp/packages/*.deb'

# The administrator's own files, there before the packages: one in the
# configuration folder, a module of the site's in the module folder and a
# registration link of theirs.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
moduledir=/usr/lib/$multiarch/kxext
site_link='/lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000BB}'
in_root "
  mkdir -p /etc/quovant $moduledir /lib/quovant/QVComRegistrations
  echo 'notes of the site' >/etc/quovant/site-notes
  echo 'not really a module' >$moduledir/libSiteModule.so
  ln -s /opt/site/libSiteModule.so '$site_link'"

# Every path of the root where packages put files, before anything is
# installed.
root_files >"$scratch/files-before"

echo "== dpkg -i (all packages)"
in_root 'dpkg -i /tmp/packages/*.deb >/tmp/dpkg-install.log 2>&1 || { cat /tmp/dpkg-install.log; exit 1; }'

echo "== registration links"
in_root "moduledir=$moduledir"'
  # The module folder is the one the README names for this architecture,
  # and pkg-config says so too.
  [ "$(pkg-config --variable=moduledir qvruntime)" = "$moduledir" ] ||
    { echo "pkg-config names the module folder $(pkg-config --variable=moduledir qvruntime), not $moduledir"; exit 1; }
  regdir=/lib/quovant/QVComRegistrations
  [ -d "$regdir" ] || { echo "no registrations directory $regdir"; exit 1; }
  for module in libQVToolKit.so libQVConvertImage.so libKXExtSim.so libTavloreSim.so; do
    n=0
    for link in "$regdir"/*; do
      [ "$(readlink "$link")" = "$moduledir/$module" ] && n=$((n + 1))
    done
    [ "$n" -gt 0 ] || { echo "no link points at $moduledir/$module"; ls -l "$regdir"; exit 1; }
    echo "$module: $n classes"
  done
  for link in "$regdir"/*; do
    case "$link" in *-0000000000BB\}) continue ;; esac
    [ -L "$link" ] && [ -f "$link" ] || { echo "$link is no link to an installed file"; exit 1; }
  done
  # And the enabled units, without a running systemd.
  for unit in kxextserver.service qvtavloreserver.service; do
    [ -L "/etc/systemd/system/multi-user.target.wants/$unit" ] || { echo "$unit not enabled"; exit 1; }
  done'

echo "== a client of kxext-dev, built with pkg-config alone"
# The sanitizer builds' runtime library is instrumented, so its client is
# compiled with the same sanitizer options; nothing else is added.
in_root "
  cd /tmp/tests
  c++ -O1 ${QV_PKG_SANITIZER_FLAGS:-} -o convert_client convert_client.cpp \$(pkg-config --cflags --libs qvruntime)
  ./convert_client"

echo "== the same client through find_package(qvruntime)"
in_root "
  mkdir -p /tmp/tests/cmake-client
  cd /tmp/tests/cmake-client
  printf '%s\n' 'cmake_minimum_required(VERSION 3.16)' 'project(client CXX)' \
    'find_package(qvruntime REQUIRED)' 'add_executable(convert_client ../convert_client.cpp)' \
    'target_link_libraries(convert_client PRIVATE qvruntime::qvruntime)' >CMakeLists.txt
  cmake -S . -B build -DCMAKE_CXX_FLAGS='${QV_PKG_SANITIZER_FLAGS:-}' >build.log 2>&1 &&
    cmake --build build >>build.log 2>&1 || { cat build.log; exit 1; }
  ./build/convert_client"

echo "== kxextserver -D with the simulated board manager"
in_root '
  out=/tmp/kxextserver.out
  : >"$out"
  /usr/sbin/kxextserver -D >"$out" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    grep -q "successfully started up" "$out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "successfully started up" "$out" || { echo "kxextserver did not start:"; cat "$out"; exit 1; }
  kill -TERM "$pid"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || { echo "kxextserver ended with $rc:"; cat "$out"; exit 1; }
  grep -q "successfully shut down" "$out" || { echo "no shut-down message:"; cat "$out"; exit 1; }
  echo "started, stopped by SIGTERM with exit 0"'

echo "== vigilplay serves its page"
in_root '
  mkdir -p /tmp/vigilplay/video
  cd /tmp/vigilplay
  printf "{\"video\": \"./video\"}\n" >config.json
  /usr/bin/vigilplay >/tmp/vigilplay.out 2>&1 &
  pid=$!
  page=/tmp/page.html
  for _ in $(seq 200); do
    python3 -c "
import sys, urllib.request
with urllib.request.urlopen(\"http://127.0.0.1:8015/\", timeout=2) as r:
    sys.stdout.buffer.write(r.read())" >"$page" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  cmp -s "$page" /tmp/tests/index.html || { echo "the page is not the web page:"; head -c 300 "$page"; cat /tmp/vigilplay.out; exit 1; }
  echo "page served ($(wc -c <"$page") bytes)"'

echo "== installing again"
in_root '
  # The administrator tunes the configuration first: installing again keeps it.
  printf "# tuned by the administrator\n" >>/etc/quovant/qvcom.conf
  cp /etc/quovant/qvcom.conf /tmp/conf-tuned
  ls -l /lib/quovant/QVComRegistrations | sort >/tmp/links-1
  dpkg -i /tmp/packages/kxext-libs_*.deb /tmp/packages/kxext-services_*.deb /tmp/packages/kxext-sim_*.deb >/tmp/dpkg-again.log 2>&1 ||
    { cat /tmp/dpkg-again.log; exit 1; }
  # And each configure step once more on its own, as an interrupted run
  # would be retried.
  for p in kxext-libs kxext-services kxext-sim; do
    DPKG_MAINTSCRIPT_PACKAGE=$p DPKG_MAINTSCRIPT_NAME=postinst \
      "/var/lib/dpkg/info/$p.postinst" configure "$(dpkg-query -W -f="\${Version}" "$p")"
  done
  ls -l /lib/quovant/QVComRegistrations | sort >/tmp/links-2
  diff <(awk "{print \$9, \$10, \$11}" /tmp/links-1) <(awk "{print \$9, \$10, \$11}" /tmp/links-2)
  cmp -s /etc/quovant/qvcom.conf /tmp/conf-tuned || { echo "installing again replaced the tuned configuration"; exit 1; }
  dpkg --audit'

echo "== dpkg -r, then dpkg -P"
in_root "moduledir=$moduledir site_link='$site_link'"'
  packages="vigilplay kxext-dev kxext-sim kxext-services kxext-libs kxext-tools"
  # What is the administrator'\''s is still there and unchanged.
  site_files_kept() {
    [ "$(cat /etc/quovant/site-notes 2>/dev/null)" = "notes of the site" ] || { echo "$1 lost /etc/quovant/site-notes"; exit 1; }
    [ "$(cat "$moduledir/libSiteModule.so" 2>/dev/null)" = "not really a module" ] ||
      { echo "$1 lost $moduledir/libSiteModule.so"; exit 1; }
    [ "$(readlink "$site_link")" = /opt/site/libSiteModule.so ] || { echo "$1 lost the link $site_link"; exit 1; }
  }
  dpkg -r $packages >/tmp/dpkg-remove.log 2>&1 || { cat /tmp/dpkg-remove.log; exit 1; }
  left=$(ls -A /lib/quovant/QVComRegistrations)
  [ "/lib/quovant/QVComRegistrations/$left" = "$site_link" ] ||
    { echo "registration links left after dpkg -r:"; ls -l /lib/quovant/QVComRegistrations; exit 1; }
  site_files_kept "dpkg -r"
  # A removal keeps the configuration file as it was changed.
  cmp -s /etc/quovant/qvcom.conf /tmp/conf-tuned || { echo "dpkg -r did not keep the tuned configuration"; exit 1; }
  [ "$(dpkg-query -W -f="\${db:Status-Abbrev}" kxext-libs)" = "rc " ] ||
    { echo "kxext-libs after dpkg -r: $(dpkg-query -W -f="\${Status}" kxext-libs)"; exit 1; }
  dpkg -P $packages >/tmp/dpkg-purge.log 2>&1 || { cat /tmp/dpkg-purge.log; exit 1; }
  for p in $packages; do
    if dpkg-query -W -f="\${Status}" "$p" 2>/dev/null | grep -qv "not-installed"; then
      echo "$p is still known to dpkg"; exit 1
    fi
  done
  # Purging takes the configuration file, changed or not, and dpkg'\''s
  # copies of it; the rest of the folder stays.
  conf_left=$(ls -A /etc/quovant | grep "^qvcom\.conf" || true)
  [ -z "$conf_left" ] || { echo "dpkg -P left in /etc/quovant: $conf_left"; exit 1; }
  site_files_kept "dpkg -P"'
root_files >"$scratch/files-after"
if ! diff "$scratch/files-before" "$scratch/files-after"; then
  echo "FAIL: files left behind or lost by install, remove and purge (above)" >&2
  exit 1
fi
echo "package install: all checks passed"
