#!/usr/bin/env bash
# What each package holds and says about itself, from dpkg-deb --contents
# and --info: every deliverable in the package that should hold it, nothing
# under /usr/local, no build path in any binary's RUNPATH, no test program
# or simulation outside kxext-sim, and the control fields and maintainer
# scripts each package needs.
set -euo pipefail

dir=$QV_PKG_DIR/current
work=$QV_PKG_DIR/contents
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

deb_of() {
  local found=("$dir/$1"_*.deb)
  [ -f "${found[0]}" ] || { echo "no package $1 in $dir" >&2; exit 1; }
  echo "${found[0]}"
}

packages=(kxext-libs kxext-services kxext-tools vigilplay kxext-dev kxext-sim)
for p in "${packages[@]}"; do
  # Paths as dpkg lists them, without the leading "." and links' targets.
  dpkg-deb --contents "$(deb_of "$p")" | awk '{print $6}' | sed 's|^\./|/|' >"$work/$p.files"
done

# Each deliverable, as a pattern of its path, in its package.
expect() {
  local package=$1 pattern=$2
  grep -Eq "^$pattern\$" "$work/$package.files" || fail "$package lacks $pattern"
}
# The released packages' layout (scripts/package.sh's tree, prefix /usr):
# Debian's multiarch library folder, whatever prefix this tree has.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib="/usr/lib/${multiarch//./\\.}"
expect kxext-libs "$lib/kxext/libQVToolKit\.so"
expect kxext-libs "$lib/kxext/libQVConvertImage\.so"
expect kxext-libs "/etc/quovant/qvcom\.conf"
expect kxext-services "/usr/sbin/kxextserver"
expect kxext-services "/usr/sbin/qvtavloreserver"
expect kxext-services "/usr/lib/systemd/system/kxextserver\.service"
expect kxext-services "/usr/lib/systemd/system/qvtavloreserver\.service"
for tool in qvregsvr kxfwflash Zonecaster Zonewatch Knobview; do
  expect kxext-tools "/usr/bin/$tool"
done
expect vigilplay "/usr/bin/vigilplay"
expect kxext-dev "$lib/libqvruntime\.a"
expect kxext-dev "$lib/libkx460ml\.a"
expect kxext-dev "$lib/pkgconfig/qvruntime\.pc"
expect kxext-dev "$lib/cmake/qvruntime/qvruntimeConfig\.cmake"
expect kxext-dev "$lib/cmake/qvruntime/qvruntimeConfigVersion\.cmake"
expect kxext-dev "/usr/include/kxext/kx460ml_abi\.h"
expect kxext-dev "/usr/include/kxext/kx460ml\.h"
expect kxext-dev "/usr/include/kxext/qv_shim\.h"
for header in qv/IQVUnknown.h qv/QVSmartPtr.h qvcvi/IConvertImage.h qvcvi/QVConvertImage.h \
              qv_services/qv_color_conversion.h qvtk/IQVRAMFifo.h qvtk/QVToolkitIds.h; do
  expect kxext-dev "/usr/include/kxext/${header//./\\.}"
done
expect kxext-sim "$lib/kxext/libKXExtSim\.so"
expect kxext-sim "$lib/kxext/libTavloreSim\.so"
expect kxext-sim "$lib/libQVFilmX\.so"
# Every absolute path the README's package table names is in its package:
# a file as it is, a folder (ending in "/") as one holding files of it. On
# another architecture its multiarch folder stands for the README's.
readme_rows=$(awk '/^\| package \| contents \|$/ {table = 1; next}
                   table && !/^\|/ {exit}
                   table' "$QV_PKG_SOURCE/README.md" |
              sed -n 's/^| `\([a-z0-9-]*\)` | \(.*\) |$/\1 \2/p')
[ "$(printf '%s\n' "$readme_rows" | wc -l)" -eq ${#packages[@]} ] ||
  fail "the README's package table has rows for: $(printf '%s\n' "$readme_rows" | awk '{print $1}' | xargs)"
while read -r p row; do
  [ -f "$work/$p.files" ] || { fail "the README names a package $p that is not made"; continue; }
  named=$(printf '%s\n' "$row" | grep -o '`/[^`]*`' | tr -d '`' | sed "s|/x86_64-linux-gnu/|/$multiarch/|")
  [ -n "$named" ] || fail "the README names no path of $p"
  for path in $named; do
    case "$path" in
      */) grep -qxF "$path" <(grep -v '/$' "$work/$p.files" | sed 's|[^/]*$||') ||
            fail "$p has no file in $path, which the README names" ;;
      *) grep -qxF "$path" "$work/$p.files" || fail "$p lacks $path, which the README names" ;;
    esac
  done
done <<<"$readme_rows"
# Nothing of this family in the plain /usr/lib: the libraries are all in
# the multiarch folder.
for p in "${packages[@]}"; do
  bad=$(grep -E '^/usr/lib/(kxext|lib[^/]*\.(so|a)$|pkgconfig|cmake)' "$work/$p.files" || true)
  [ -z "$bad" ] || fail "$p installs into /usr/lib rather than $lib: $bad"
done

# Every public header of the trees, not just the samples above.
for header in "$QV_PKG_SOURCE"/runtime/include/qv/*.h "$QV_PKG_SOURCE"/imaging/include/*/*.h \
              "$QV_PKG_SOURCE"/toolkit/include/qvtk/*.h; do
  rel=${header#"$QV_PKG_SOURCE"/*/include/}
  grep -qxF "/usr/include/kxext/$rel" "$work/kxext-dev.files" || fail "kxext-dev lacks $rel"
done

for p in "${packages[@]}"; do
  if grep -q '^/usr/local' "$work/$p.files"; then fail "$p installs under /usr/local"; fi
  # A file of one package is in no other.
  for q in "${packages[@]}"; do
    [ "$p" \< "$q" ] || continue
    shared=$(comm -12 <(grep -v '/$' "$work/$p.files" | sort) <(grep -v '/$' "$work/$q.files" | sort))
    [ -z "$shared" ] || fail "$p and $q both hold $shared"
  done
done

# Test programs, test seams and simulations stay out of the main packages.
for p in kxext-libs kxext-services kxext-tools vigilplay kxext-dev; do
  bad=$(grep -Ei '(_test|_selftest|_pollseam|_fuzz|test_|gtest|qvtest|sim[^/]*\.so|filmx|kx460_sim|qvshim_sim|ShimSim)' \
        "$work/$p.files" || true)
  [ -z "$bad" ] || fail "$p holds test or simulation files: $bad"
done

# RUNPATH and RPATH of every ELF file: none may name the build tree (or any
# folder outside the system's).
for p in "${packages[@]}"; do
  root=$work/root-$p
  dpkg-deb -x "$(deb_of "$p")" "$root"
  while IFS= read -r -d '' file; do
    head -c 4 "$file" | grep -q 'ELF' || continue
    paths=$(readelf -d "$file" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    [ -z "$paths" ] || fail "$p: ${file#"$root"} has RUNPATH $paths"
    if readelf -p .dynstr "$file" 2>/dev/null | grep -qF "$QV_PKG_SOURCE"; then
      fail "$p: ${file#"$root"} names the source tree in its dynamic strings"
    fi
  done < <(find "$root" -type f -print0)
  rm -rf "$root"
done

# Control fields.
field() { dpkg-deb --field "$(deb_of "$1")" "$2"; }
version=$(field kxext-libs Version)
for p in "${packages[@]}"; do
  [ "$(field "$p" Package)" = "$p" ] || fail "$p: Package field $(field "$p" Package)"
  [ "$(field "$p" Version)" = "$version" ] || fail "$p: version $(field "$p" Version), not $version"
  [ -n "$(field "$p" Maintainer)" ] || fail "$p: no Maintainer"
  description=$(field "$p" Description)
  [ "$(printf '%s\n' "$description" | wc -l)" -ge 2 ] || fail "$p: no long description"
  depends=$(field "$p" Depends)
  if [ "$p" != kxext-dev ]; then
    # Computed from the linked libraries: every binary links the C library.
    case "$depends" in *libc6*) ;; *) fail "$p: Depends not computed: $depends" ;; esac
  fi
  # The sanitizer runtimes are allowed in a sanitizer build's packages only.
  if [ -z "${QV_PKG_SANITIZER_FLAGS:-}" ]; then
    case "$depends" in *libasan* | *libubsan* | *libtsan*) fail "$p depends on a sanitizer runtime" ;; esac
  fi
  dpkg-deb --info "$(deb_of "$p")" >"$work/$p.info"
done
case "$(field kxext-libs Depends)" in *"kxext-tools (= $version)"*) ;; *) fail "kxext-libs does not depend on its qvregsvr" ;; esac
case "$(field kxext-services Depends)" in *"kxext-libs (= $version)"*) ;; *) fail "kxext-services does not depend on kxext-libs" ;; esac
case "$(field kxext-sim Depends)" in *"kxext-libs (= $version)"*) ;; *) fail "kxext-sim does not depend on kxext-libs" ;; esac
case "$(field kxext-dev Depends)" in *uuid-dev*) ;; *) fail "kxext-dev does not depend on uuid-dev" ;; esac

# Maintainer scripts where they are needed, valid shell; the configuration
# is a conffile.
for p in kxext-libs kxext-services kxext-sim; do
  for script in postinst prerm postrm; do
    text=$(dpkg-deb --ctrl-tarfile "$(deb_of "$p")" | tar -xO "./$script" 2>/dev/null) ||
      { fail "$p has no $script"; continue; }
    printf '%s\n' "$text" | sh -n || fail "$p: $script is no valid shell"
  done
done
conffiles=$(dpkg-deb --ctrl-tarfile "$(deb_of kxext-libs)" | tar -xO ./conffiles 2>/dev/null || true)
[ "$conffiles" = /etc/quovant/qvcom.conf ] || fail "kxext-libs conffiles: '$conffiles'"
for p in kxext-tools vigilplay kxext-dev; do
  if dpkg-deb --ctrl-tarfile "$(deb_of "$p")" | tar -t | grep -Eq 'postinst|prerm|postrm'; then
    fail "$p has maintainer scripts it does not need"
  fi
done

rm -rf "$work"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package contents: all checks passed"
