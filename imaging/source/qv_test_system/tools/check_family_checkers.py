#!/usr/bin/env python3
"""Checks that every kernel family declared in the sources has a checker.

A family is declared by `using impl = QuovantSoftware::kernel_family<...>;`
inside `namespace <family>_namespace`, or by `QV_KERNEL_FAMILY(<family>, ...)`; it has a checker when the check
program lists it (`qv_kernel_check --list`), which it does once a check unit
registers it with QVTS_REGISTER_FAMILY. Families declared under tests/
folders are test-only and need none.

Usage: check_family_checkers.py QV_KERNEL_CHECK SOURCE_DIR...
"""
import os
import re
import subprocess
import sys

NAMESPACE = re.compile(r"\bnamespace\s+(\w+)_namespace\s*\{")
FAMILY = re.compile(r"\bkernel_family\s*<")
FAMILY_MACRO = re.compile(r"(?<!#define )\bQV_KERNEL_FAMILY\s*\(\s*(\w+)\s*,")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def declared(source_dirs):
    found = {}
    for root_dir in source_dirs:
        for root, _, files in os.walk(root_dir):
            if "/tests" in root[len(root_dir):] or os.path.basename(root) == "tests":
                continue
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = COMMENT.sub("", f.read())
                for m in FAMILY.finditer(text):
                    spaces = list(NAMESPACE.finditer(text, 0, m.start()))
                    if spaces:
                        found.setdefault(spaces[-1].group(1), path)
                for m in FAMILY_MACRO.finditer(text):
                    found.setdefault(m.group(1), path)
    return found


def listed(program):
    out = subprocess.run([program, "--list"], check=True, capture_output=True, text=True).stdout
    return {line.split(":", 1)[0] for line in out.splitlines() if ":" in line}


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    families = declared(argv[2:])
    checked = listed(argv[1])
    missing = sorted(f for f in families if f not in checked)
    for f in missing:
        print(f"{f}: declared in {families[f]} but registered with no checker")
    print(f"{len(families)} families declared, {len(families) - len(missing)} with a checker")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
