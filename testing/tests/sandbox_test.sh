#!/usr/bin/env bash
# The sandbox must keep every write to /etc, /lib and /tmp private, and give
# each run a loopback of its own.
set -euo pipefail
sandbox=$1
marker="qvsandbox-probe-$$-$RANDOM"

"$sandbox" /bin/sh -c "
  set -e
  mkdir -p /etc/quovant /lib/quovant
  echo ComRegDir=/lib/quovant/r > /etc/quovant/$marker
  touch /lib/quovant/$marker /tmp/$marker /dev/shm/$marker
  test -f /etc/passwd
  case \"\$HOME\" in /tmp/qvsandbox-home.*) ;; *) exit 9;; esac
  ip -o link show lo | grep -q 'UP'
  # a fixed port is ours alone in here
  python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 8015)); s.listen()'
"

for f in /etc/quovant/$marker /lib/quovant/$marker /tmp/$marker /dev/shm/$marker; do
  if [ -e "$f" ]; then
    echo "sandbox leaked $f to the host" >&2
    exit 1
  fi
done

# What the host has of this family is not seen inside. Such a host is made
# in a mount namespace of this test's own, over a tmpfs: the real /etc and
# /lib are never written.
if [ "$(id -u)" -eq 0 ]; then ns=(--mount); else ns=(--map-root-user --mount); fi
unshare "${ns[@]}" -- /bin/bash -euo pipefail -c '
  sandbox=$1
  mount --make-rprivate /
  mount -t tmpfs qvsandbox-probe /mnt
  for d in etc lib; do
    mkdir -p /mnt/$d/upper /mnt/$d/work
    mount -t overlay "qvsandbox-probe-$d" -o "lowerdir=/$d,upperdir=/mnt/$d/upper,workdir=/mnt/$d/work" "/$d"
  done
  mkdir -p /etc/quovant /lib/quovant/QVComRegistrations
  echo "ComRegDir = /lib/quovant/QVComRegistrations" >/etc/quovant/qvcom.conf
  ln -s /usr/lib/kxext/libInstalled.so "/lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000DD}"
  "$sandbox" /bin/sh -c "test ! -e /etc/quovant && test ! -e /lib/quovant" ||
    { echo "the sandbox shows the host'"'"'s /etc/quovant or /lib/quovant" >&2; exit 1; }
  # and the host keeps them.
  test -f /etc/quovant/qvcom.conf && test -L "/lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000DD}" ||
    { echo "the sandbox removed the host'"'"'s /etc/quovant or /lib/quovant" >&2; exit 1; }
' qvsandbox-probe "$sandbox"

# Exit status passes through.
set +e
"$sandbox" /bin/sh -c 'exit 7'
rc=$?
set -e
[ "$rc" -eq 7 ] || { echo "exit status $rc, wanted 7" >&2; exit 1; }
echo "sandbox ok"
