#!/usr/bin/env bash
# The sandbox must keep every write to /etc, /lib and /tmp private, show
# nothing of the host's /tmp but the trees it is told to keep, and give each
# run a loopback of its own.
set -euo pipefail
sandbox=$(readlink -f "$1")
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
if [ "$(id -u)" -eq 0 ]; then ns=(--mount) as_user=yes; else ns=(--map-root-user --mount) as_user=no; fi
unshare "${ns[@]}" -- /bin/bash -euo pipefail -c '
  sandbox=$1 as_user=$2
  mount --make-rprivate /
  mount -t tmpfs qvsandbox-probe /mnt
  for d in etc lib; do
    mkdir -p /mnt/$d/upper /mnt/$d/work
    mount -t overlay "qvsandbox-probe-$d" -o "lowerdir=/$d,upperdir=/mnt/$d/upper,workdir=/mnt/$d/work" "/$d"
  done
  mkdir -p /etc/quovant /lib/quovant/QVComRegistrations
  echo "ComRegDir = /lib/quovant/QVComRegistrations" >/etc/quovant/qvcom.conf
  ln -s /usr/lib/kxext/libInstalled.so "/lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000DD}"
  hidden="test ! -e /etc/quovant && test ! -e /lib/quovant && mkdir -p /etc/quovant && echo x >/etc/quovant/qvcom.conf"
  "$sandbox" /bin/sh -c "$hidden" ||
    { echo "the sandbox shows the host'"'"'s /etc/quovant or /lib/quovant" >&2; exit 1; }
  # Run by a user, the sandbox meets host folders that are not the user'"'"'s:
  # here root'"'"'s, as an installed package leaves them.
  # That needs a user who may reach the sandbox and make a user namespace;
  # a clone inside a private folder (mktemp -d) gives no such user.
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if [ "$as_user" = yes ] && ! { "${as_nobody[@]}" test -x "$sandbox" && "${as_nobody[@]}" unshare --map-root-user true; } 2>/dev/null; then
    echo "note: no user can reach $sandbox here; the sandbox is checked as root only" >&2
    as_user=no
  fi
  if [ "$as_user" = yes ]; then
    "${as_nobody[@]}" "$sandbox" /bin/sh -c "$hidden" ||
      { echo "run by a user, the sandbox shows the host'"'"'s /etc/quovant or /lib/quovant" >&2; exit 1; }
  fi
  # and the host keeps them as they were.
  test "$(cat /etc/quovant/qvcom.conf)" = "ComRegDir = /lib/quovant/QVComRegistrations" &&
    test -L "/lib/quovant/QVComRegistrations/{00000000-0000-0000-0000-0000000000DD}" ||
    { echo "the sandbox changed the host'"'"'s /etc/quovant or /lib/quovant" >&2; exit 1; }
' qvsandbox-probe "$sandbox" "$as_user"

# The host's /tmp is not seen inside, and what is written to /tmp inside does
# not reach it, but a tree under /tmp that the sandbox keeps (a clone there,
# as CI's is) is the host's, both ways. The host's /tmp is made in a mount
# namespace of this test's own, an overlay of the real one, so the real
# /tmp is never written and the sandbox script stays in reach wherever the
# tree lies.
# shellcheck disable=SC2016
inside='
  seen=$1 tree=$2
  fail() { echo "inside: $*" >&2; exit 1; }
  test ! -e "$seen" || fail "the host file $seen is seen"
  for e in /tmp/* /tmp/.[!.]*; do
    case $e in
      /tmp/qvsandbox-home.*|"$tree"|"/tmp/.[!.]*") ;;
      *) fail "the host entry $e is seen" ;;
    esac
  done
  test ! -e "$tree/other" || fail "a part of the tree not kept is seen"
  test "$(pwd)" = "$tree/build" || fail "working directory $(pwd)"
  test "$(cat out)" = built || fail "the kept working directory is not the host one"
  echo made >/tmp/qvsandbox-inside
  echo made >"$tree/build/written"
  echo made >"$tree/cache/written"
'
# shellcheck disable=SC2016
unshare "${ns[@]}" -- /bin/bash -euo pipefail -c '
  sandbox=$1 inside=$2
  mount --make-rprivate /
  mount -t tmpfs qvsandbox-probe /mnt
  mkdir -p /mnt/tmp/upper /mnt/tmp/work
  mount -t overlay qvsandbox-probe-tmp -o "lowerdir=/tmp,upperdir=/mnt/tmp/upper,workdir=/mnt/tmp/work" /tmp
  seen=$(mktemp /tmp/qvsandbox-host.XXXXXX)
  tree=$(mktemp -d /tmp/qvsandbox-tree.XXXXXX)
  mkdir "$tree/build" "$tree/other"
  echo built >"$tree/build/out"
  cd "$tree/build"
  "$sandbox" --keep "$tree/cache" /bin/sh -ec "$inside" sh "$seen" "$tree" ||
    { echo "the sandbox shows the host /tmp" >&2; exit 1; }
  test ! -e /tmp/qvsandbox-inside ||
    { echo "what the sandbox wrote to /tmp reached the host" >&2; exit 1; }
  test -f "$tree/build/written" && test -f "$tree/cache/written" ||
    { echo "what the sandbox wrote to a kept tree was lost" >&2; exit 1; }
' qvsandbox-probe "$sandbox" "$inside"

# Sharing all of /tmp is refused.
if "$sandbox" --keep /tmp/. /bin/true 2>/dev/null; then
  echo "the sandbox kept all of /tmp" >&2
  exit 1
fi

# Exit status passes through.
set +e
"$sandbox" /bin/sh -c 'exit 7'
rc=$?
set -e
[ "$rc" -eq 7 ] || { echo "exit status $rc, wanted 7" >&2; exit 1; }
echo "sandbox ok"
