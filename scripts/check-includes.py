#!/usr/bin/env python3
"""Checks every include line of the tree against the floors of its map.

The map (docs/include-rules.txt) names the include folders the build puts
on the path, sorts every source into a floor, and says which floors each
floor may include; an include the map does not allow fails the check
unless an exception of the map, with its reason, names it. The check also
fails on a source that sits on no floor, on a quoted include that resolves
to no file of the tree and is not made at build time, on a name that two
include folders hold, on an include folder that is gone, and on an
exception that no longer matches any include (so that mending the
layering removes the exception with it).

    scripts/check-includes.py [--root DIR] [--rules FILE] [--exceptions]

--exceptions lists the includes the exceptions let through, by floor.
"""

import argparse
import fnmatch
import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp")
SKIPPED_DIRS = {".git", "build", "__pycache__"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


class MapError(Exception):
    pass


class Pattern:
    """A folder ("dir/", every file below it) or a file, either with '*'
    and '?' inside a path component. The most specific pattern holding a
    file decides its floor: the deeper one, then a file over a folder, then
    the one with more literal characters."""

    def __init__(self, text):
        self.text = text
        self.is_dir = text.endswith("/")
        self.parts = text.rstrip("/").split("/")
        literal = sum(len(p.replace("*", "").replace("?", "")) for p in self.parts)
        self.rank = (len(self.parts), 0 if self.is_dir else 1, literal)

    def holds(self, path):
        parts = path.split("/")
        if self.is_dir:
            if len(parts) <= len(self.parts):
                return False
        elif len(parts) != len(self.parts):
            return False
        return all(fnmatch.fnmatchcase(p, q) for p, q in zip(parts, self.parts))


class Exemption:
    """One include the floors do not allow yet, let through with its reason."""

    def __init__(self, source, header, reason, line):
        self.source, self.header, self.reason, self.line = source, header, reason, line
        self.uses = 0

    def covers(self, source, header):
        return fnmatch.fnmatchcase(source, self.source) and fnmatch.fnmatchcase(header, self.header)


class Map:
    def __init__(self):
        self.roots = []
        self.generated = set()
        self.patterns = []  # (Pattern, floor)
        self.allowed = defaultdict(set)
        self.exceptions = []
        self.floors = {}

    def floor_of(self, path):
        if path not in self.floors:
            self.floors[path] = self.find_floor(path)
        return self.floors[path]

    def find_floor(self, path):
        best = None
        for pattern, floor in self.patterns:
            if pattern.holds(path) and (best is None or pattern.rank > best[0].rank):
                best = (pattern, floor)
        return best[1] if best else None

    def may_include(self, floor, target):
        return floor == target or target in self.closure[floor]

    def close(self):
        floors = {f for _, f in self.patterns}
        claimed = {}
        for pattern, floor in self.patterns:
            if claimed.setdefault(pattern.text, floor) != floor:
                raise MapError(f"{pattern.text} is on two floors, {claimed[pattern.text]} and {floor}")
        for name, below in self.allowed.items():
            for f in [name, *below]:
                if f not in floors:
                    raise MapError(f"floor {f} is named in a rule but holds no path")
        self.closure = {}
        for start in floors:
            seen, todo = set(), list(self.allowed[start])
            while todo:
                f = todo.pop()
                if f not in seen:
                    seen.add(f)
                    todo.extend(self.allowed[f])
            self.closure[start] = seen


def read_map(path):
    rules = Map()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text, _, comment = raw.partition("#")
            words = text.split()
            where = f"{path}:{number}"
            if not words:
                continue
            if words[0] == "root" and len(words) == 2:
                rules.roots.append(words[1].rstrip("/"))
            elif words[0] == "generated" and len(words) >= 2:
                rules.generated.update(words[1:])
            elif words[0] == "floor" and len(words) >= 4 and words[2] == "=":
                rules.patterns.extend((Pattern(p), words[1]) for p in words[3:])
            elif words[0] == "except" and len(words) == 4 and words[2] == "->":
                if not comment.strip():
                    raise MapError(f"{where}: an exception needs its reason after '#'")
                rules.exceptions.append(Exemption(words[1], words[3], comment.strip(), number))
            elif len(words) >= 2 and words[1] == "->":
                rules.allowed[words[0]].update(words[2:])
            else:
                raise MapError(f"{where}: cannot read: {raw.strip()}")
    rules.close()
    return rules


def sources(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


def resolve(root, rules, source, quote, name):
    """The tree files an include may name, as the compiler looks for them: a
    quoted name beside the including file first, then along the roots. More
    than one file means the map cannot tell which one a target's include
    folders find."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        if not beside.startswith("..") and is_file(root, beside):
            return [beside.replace(os.sep, "/")]
    found = []
    for r in rules.roots:
        c = os.path.normpath(os.path.join(r, name)).replace(os.sep, "/")
        if not c.startswith("..") and is_file(root, c) and c not in found:
            found.append(c)
    return found


_files = {}


def is_file(root, path):
    key = (root, path)
    if key not in _files:
        _files[key] = os.path.isfile(os.path.join(root, path))
    return _files[key]


def check(root, rules, report_exceptions=False, out=sys.stdout):
    faults = [f"include-rules: root {r} is no folder of the tree" for r in rules.roots
              if not os.path.isdir(os.path.join(root, r))]
    excused = defaultdict(list)
    for source in sources(root):
        floor = rules.floor_of(source)
        if floor is None:
            faults.append(f"{source}: on no floor of the map")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, name = m.groups()
                found = resolve(root, rules, source, quote, name)
                if not found:
                    if quote == '"' and os.path.basename(name) not in rules.generated:
                        faults.append(f"{source}:{number}: {line.strip()}: names no file of the tree")
                    continue
                if len(found) > 1:
                    faults.append(f"{source}:{number}: {line.strip()}: names {' and '.join(found)}; "
                                  "name it by its folder")
                    continue
                header = found[0]
                target = rules.floor_of(header)
                if target is None:
                    faults.append(f"{source}:{number}: {line.strip()}: {header} is on no floor of the map")
                    continue
                if rules.may_include(floor, target):
                    continue
                exception = next((e for e in rules.exceptions if e.covers(source, header)), None)
                if exception:
                    exception.uses += 1
                    excused[floor].append(f"{source}:{number}: {floor} -> {target} ({header})")
                    continue
                faults.append(f"{source}:{number}: {floor} -> {target}: {line.strip()}")
    for e in rules.exceptions:
        if not e.uses:
            faults.append(f"include-rules:{e.line}: exception {e.source} -> {e.header} matches no include; remove it")
    if report_exceptions:
        total = sum(len(v) for v in excused.values())
        print(f"{total} includes let through by {len(rules.exceptions)} exceptions:", file=out)
        for floor in sorted(excused):
            print(f"  {floor}: {len(excused[floor])}", file=out)
            for line in excused[floor]:
                print(f"    {line}", file=out)
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks the tree's include lines against its map.")
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree (default: this script's tree)")
    parser.add_argument("--rules", help="the map (default: ROOT/docs/include-rules.txt)")
    parser.add_argument("--exceptions", action="store_true", help="list the includes the exceptions let through")
    args = parser.parse_args()
    rules_path = args.rules or os.path.join(args.root, "docs", "include-rules.txt")
    try:
        rules = read_map(rules_path)
    except (MapError, OSError) as e:
        print(f"check-includes: {e}", file=sys.stderr)
        return 2
    faults = check(args.root, rules, args.exceptions)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        n = len(faults)
        print(f"check-includes: {n} fault{'' if n == 1 else 's'} against {os.path.relpath(rules_path, args.root)}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
