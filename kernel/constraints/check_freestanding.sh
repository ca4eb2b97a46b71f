#!/usr/bin/env bash
# Compiles each kx460ml source alone as a kernel build would (no hosted
# library, no floating point, no unwind tables, no thread-safe statics, no
# red zone, kernel code model), links the objects with ld -r and checks what
# a kernel module could not carry: headers from outside, undefined symbols
# other than the shim's and the four memory functions, and sections for
# run-time constructors, thread-local data or unwinding.
#
# check_freestanding.sh --cxx C++ --out DIR [--include DIR]... -- SOURCE...
# Prints "freestanding check FAILED: <reason>" and exits 1 on the first fault.
set -uo pipefail

cxx=""; out=""; includes=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cxx) cxx="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --include) includes+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 --cxx C++ --out DIR [--include DIR]... -- SOURCE..." >&2; exit 2 ;;
  esac
done
sources=("$@")
[[ -n "$cxx" && -n "$out" && ${#sources[@]} -gt 0 ]] || { echo "missing arguments" >&2; exit 2; }

fail() { echo "freestanding check FAILED: $*"; exit 1; }

# The first include directory is the core's own tree; the shim's header is
# the only file it may take from anywhere else.
own="$(cd "${includes[0]}" && pwd)"
declare -A seen=()

check_includes() {
  local file="$1" dir line name found inc
  dir="$(dirname "$file")"
  while IFS= read -r line; do
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
      name="${BASH_REMATCH[1]}"
      case "$name" in
        stdint.h|stddef.h|new) ;;
        *) fail "include not allowed: <$name> in $file" ;;
      esac
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      name="${BASH_REMATCH[1]}"
      found=""
      for inc in "$dir" "${includes[@]}"; do
        if [[ -f "$inc/$name" ]]; then found="$(cd "$(dirname "$inc/$name")" && pwd)/$(basename "$name")"; break; fi
      done
      [[ -n "$found" ]] || fail "include not found: \"$name\" in $file"
      if [[ "$(basename "$found")" != "qv_shim.h" && "$found" != "$own"/* ]]; then
        fail "include not allowed: \"$name\" in $file (outside the core)"
      fi
      if [[ -z "${seen[$found]:-}" ]]; then
        seen[$found]=1
        check_includes "$found"
      fi
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include ]]; then
      fail "include not allowed: computed include in $file"
    fi
  done < "$file"
}

for src in "${sources[@]}"; do
  check_includes "$src"
done

flags=(-std=c++20 -O2 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
       -fno-threadsafe-statics -fno-stack-protector -mno-red-zone -mgeneral-regs-only
       -mcmodel=kernel -fno-pic -Werror=frame-larger-than=1024 -Werror=vla)
incflags=()
for inc in "${includes[@]}"; do incflags+=(-I "$inc"); done

rm -rf "$out"; mkdir -p "$out"
objects=()
for src in "${sources[@]}"; do
  obj="$out/$(basename "${src%.*}").o"
  if ! log="$("$cxx" "${flags[@]}" "${incflags[@]}" -c "$src" -o "$obj" 2>&1)"; then
    echo "$log"
    first="$(grep -m1 -E 'error' <<<"$log")"
    fail "${first:-compile error in $src}"
  fi
  objects+=("$obj")
done

ld -r -o "$out/kx460ml.o" "${objects[@]}" || fail "ld -r failed"

while read -r section; do
  case "$section" in
    .init_array*|.ctors*|.tdata*|.tbss*|.eh_frame*|.fini_array*|.dtors*)
      fail "forbidden section $section" ;;
  esac
done < <(objdump -h "$out/kx460ml.o" | awk '$1 ~ /^[0-9]+$/ {print $2}')

while read -r sym; do
  [[ -z "$sym" ]] && continue
  case "$sym" in
    qv_*|memset|memmove|memcpy|memcmp) ;;
    *) fail "undefined symbol $sym" ;;
  esac
done < <(nm -u "$out/kx460ml.o" | awk '{print $NF}')

echo "freestanding check passed: ${#objects[@]} sources"
