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
#
# What the host has under the packages' own paths is no part of a test:
# clear_package_paths takes it out of the throwaway root before the test
# looks (see there). A test that stands for a host with such leftovers
# defines host_layer DIR before setup_root: what it puts into DIR is seen
# inside as though the host had it, a layer between the host's / and the
# root's writes, and the host itself is never touched.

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
  local lower=/
  if declare -F host_layer >/dev/null; then
    mkdir -p "$scratch/host"
    host_layer "$scratch/host"
    lower=$scratch/host:/
  fi
  mount -t overlay qvpkg-root -o "lowerdir=$lower,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root"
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

# Takes out of the throwaway root whatever the host has of the packages
# given (as paths inside the root): if dpkg knows them, they are purged;
# each file they ship, each folder of theirs no other package has and
# nothing else is in, the registrations directory, the systemd state of
# their units and the empty folders deb-systemd-helper tidies go. The
# host's copies would otherwise decide the outcome: an empty /etc/quovant
# the host had is one the packages' purge removes, and so is the state of
# a unit the host once masked. Files of other packages stay (dpkg refusing
# to overwrite one is a finding), and so does anything unrelated in a
# shared folder.
clear_package_paths() {
  in_root "set -- $*"'
    names=$(for deb in "$@"; do dpkg-deb --field "$deb" Package; done | sort -u)
    # shellcheck disable=SC2086
    known=$(dpkg-query -W -f="\${Package} \${db:Status-Abbrev}\n" $names 2>/dev/null |
            awk "\$2 != \"un\" {print \$1}" || true)
    if [ -n "$known" ]; then
      echo "clearing what the host has installed of: $known"
      # shellcheck disable=SC2086
      dpkg --purge --force-all $known >/tmp/dpkg-clear.log 2>&1 || { cat /tmp/dpkg-clear.log; exit 1; }
    fi
    # Whether a package other than these owns a path.
    others_own() {
      local owners
      owners=$(dpkg-query -S "$1" 2>/dev/null | sed -n "s|: $1\$||p" | tr -d " " | tr , "\n") || return 1
      [ -n "$(printf "%s\n" "$owners" | grep -vxF "$names" | grep . || true)" ]
    }
    paths=$(for deb in "$@"; do dpkg-deb --contents "$deb" | awk "{print \$6}" | sed "s|^\./|/|; s|^\.\$|/|"; done | sort -u)
    cleared=0
    while IFS= read -r path; do
      case "$path" in */) continue ;; esac
      if [ -e "$path" ] || [ -L "$path" ]; then
        others_own "$path" && continue
        rm -f -- "$path"
        cleared=$((cleared + 1))
      fi
    done <<<"$paths"
    units=$(printf "%s\n" "$paths" | sed -n "s|^/usr/lib/systemd/system/\([^/]*\.service\)\$|\1|p")
    for unit in $units; do
      for state in /etc/systemd/system/$unit /etc/systemd/system/*.wants/$unit \
                   /var/lib/systemd/deb-systemd-helper-enabled/$unit.dsh-also \
                   /var/lib/systemd/deb-systemd-helper-enabled/*.wants/$unit \
                   /var/lib/systemd/deb-systemd-helper-masked/$unit; do
        if [ -e "$state" ] || [ -L "$state" ]; then rm -f -- "$state"; cleared=$((cleared + 1)); fi
      done
    done
    # Disabling or unmasking any unit, deb-systemd-helper removes every
    # empty folder among the links under /etc/systemd and among its state,
    # those of the host too: the empty ones go before the test looks.
    for dir in /etc/systemd/system /etc/systemd/user; do
      if [ -d "$dir" ]; then
        n=$(find "$dir" -mindepth 1 -depth -type d -empty -print -delete | wc -l)
        cleared=$((cleared + n))
      fi
    done
    for dir in /var/lib/systemd/deb-systemd-helper-enabled /var/lib/systemd/deb-systemd-user-helper-enabled \
               /var/lib/systemd/deb-systemd-helper-masked /var/lib/systemd/deb-systemd-user-helper-masked; do
      if [ -d "$dir" ]; then
        n=$(find "$dir" -depth -type d -empty -print -delete | wc -l)
        cleared=$((cleared + n))
      fi
    done
    if [ -e /lib/quovant ]; then rm -rf /lib/quovant; cleared=$((cleared + 1)); fi
    # Folders deepest first, so that a folder of folders empties too.
    while IFS= read -r dir; do
      dir=${dir%/}
      [ -n "$dir" ] && [ -d "$dir" ] && [ ! -L "$dir" ] || continue
      [ -z "$(ls -A "$dir")" ] || continue
      others_own "$dir" && continue
      rmdir -- "$dir"
      cleared=$((cleared + 1))
    done < <(printf "%s\n" "$paths" | grep "/\$" | awk "{print length, \$0}" | sort -rn | cut -d" " -f2-)
    echo "cleared $cleared path(s) the host had of the packages"'
}

# Every path of the root where packages put files (not the whole root: the
# build trees under it change meanwhile).
root_files() {
  in_root 'find /etc /usr /var/lib /opt -xdev | sort'
}
