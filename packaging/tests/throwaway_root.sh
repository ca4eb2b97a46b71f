# Sourced by the install and upgrade tests: runs the rest of the test as
# root of a throwaway copy of this machine. Inside private mount and network
# namespaces (unshare -m -n), an overlay over / whose writes go to a tmpfs
# is the root the test chroots into, with its own /tmp, /run and loopback.
# dpkg, the maintainer scripts and the programs write only there, so the
# host's /etc, /usr and /var are never touched: the test records their state
# before and checks it after, and fails if anything changed.
#
# In the test:   source throwaway_root.sh; in_throwaway_root "$@"
# then everything after that line runs inside, as root of the throwaway
# root, with the packages in /tmp/packages and the tests' files in
# /tmp/tests.

# What the packages could change on the host, in one text: dpkg's database,
# the folders they install into and the registrations.
host_state() {
  local arch
  arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
  md5sum /var/lib/dpkg/status
  ls -a /var/lib/dpkg/info | grep -E '^(kxext|vigilplay)' || true
  local d
  for d in /etc /etc/quovant /etc/systemd/system /etc/systemd/system/multi-user.target.wants \
           /usr/bin /usr/sbin /usr/lib /usr/lib/"$arch" /usr/include /usr/lib/systemd/system \
           /lib/quovant /lib/quovant/QVComRegistrations /var/lib/systemd; do
    if [ -d "$d" ]; then
      echo "== $d"
      ls -a --full-time "$d" 2>/dev/null | grep -v ' \.\.\?$' | awk '{print $NF}' | sort
    fi
  done
}

in_throwaway_root() {
  if [ "${QV_PKG_INSIDE:-}" = 1 ]; then
    return 0
  fi
  local before after rc=0 unshare_args=(--mount --net)
  if [ "$(id -u)" -ne 0 ]; then
    # Outside CI a user namespace gives us the rights to mount and chroot.
    unshare_args=(--map-root-user "${unshare_args[@]}")
  fi
  before=$(host_state)
  QV_PKG_INSIDE=1 unshare "${unshare_args[@]}" -- bash "$0" "$@" || rc=$?
  after=$(host_state)
  if [ "$before" != "$after" ]; then
    echo "FAIL: the host's /etc, /usr or /var changed:" >&2
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") >&2 || true
    exit 1
  fi
  echo "the host's /etc, /usr and /var are as they were"
  exit "$rc"
}

# Inside: the overlay, the chroot's own mounts, the packages and tests.
setup_root() {
  mount --make-rprivate /
  # A tmpfs over the host's (empty) /mnt in this namespace holds the
  # overlay's writes, so not even a scratch folder is made on the host.
  scratch=/mnt
  mount -t tmpfs -o mode=0755 qvpkg-scratch "$scratch"
  mkdir -p "$scratch/upper" "$scratch/work" "$scratch/root"
  mount -t overlay qvpkg-root -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root"
  root=$scratch/root
  mount --rbind /proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs -o mode=1777 qvpkg-tmp "$root/tmp"
  mount -t tmpfs -o mode=0755 qvpkg-run "$root/run"
  mkdir -p "$root/tmp/packages" "$root/tmp/tests"
  ip link set lo up
}

# Runs a shell command line as root of the throwaway root.
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" TSAN_OPTIONS="${TSAN_OPTIONS:-}" \
    DEBIAN_FRONTEND=noninteractive /bin/bash -euo pipefail -c "$1"
}
