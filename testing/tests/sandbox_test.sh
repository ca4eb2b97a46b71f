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

# Exit status passes through.
set +e
"$sandbox" /bin/sh -c 'exit 7'
rc=$?
set -e
[ "$rc" -eq 7 ] || { echo "exit status $rc, wanted 7" >&2; exit 1; }
echo "sandbox ok"
