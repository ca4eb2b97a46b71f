#!/usr/bin/env python3
"""scripts/check-includes.py on small trees made here: it passes the
includes its map allows and fails, naming file, line and floors, on the
ones it does not."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-includes.py")

# Two floors, "front" above "rows", and a test floor above both.
RULES = """\
root lib/include
floor rows = lib/include/ lib/rows/
floor front = lib/front/
floor tests = lib/tests/
front -> rows
tests -> front
"""


class Tree:
    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        for path, text in files.items():
            full = os.path.join(self.dir.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(textwrap.dedent(text))

    def check(self, *args):
        return subprocess.run([sys.executable, CHECKER, "--root", self.dir.name, *args],
                              capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def tree(self, sources, rules=RULES):
        t = Tree({"docs/include-rules.txt": rules, "lib/include/rows.h": "int row();\n", **sources})
        self.addCleanup(t.dir.cleanup)
        return t

    def test_an_include_down_the_floors_passes(self):
        t = self.tree({"lib/include/rows.h": "int row();\n",
                       "lib/front/front.cpp": '#include "rows.h"\n',
                       "lib/tests/front_test.cpp": '#include <vector>\n#include "rows.h"\n'})
        result = t.check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_include_up_the_floors_fails_with_file_line_and_floors(self):
        t = self.tree({"lib/include/rows.h": "int row();\n",
                       "lib/front/front.h": "int entry();\n",
                       "lib/front/front.cpp": '#include "rows.h"\n',
                       "lib/rows/row.cpp": '#include "rows.h"\n\n#include "../front/front.h"\n'})
        result = t.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn('lib/rows/row.cpp:3: rows -> front: #include "../front/front.h"', result.stderr)
        self.assertNotIn("front.cpp", result.stderr)

    def test_the_most_specific_path_decides_the_floor(self):
        # A file named on its own outranks the folder that holds it.
        rules = RULES + "floor front = lib/include/entry.h\n"
        t = self.tree({"lib/include/rows.h": '#include "entry.h"\n',
                       "lib/include/entry.h": "int entry();\n"}, rules)
        result = t.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/include/rows.h:1: rows -> front", result.stderr)

    def test_an_exception_lets_its_include_through_and_a_stale_one_fails(self):
        files = {"lib/front/front.h": "int entry();\n",
                 "lib/rows/row.cpp": '#include "../front/front.h"\n'}
        excused = RULES + "except lib/rows/row.cpp -> lib/front/front.h  # entry record, moving down\n"
        result = self.tree(files, excused).check("--exceptions")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("rows: 1", result.stdout)

        files["lib/rows/row.cpp"] = "int row() { return 0; }\n"
        result = self.tree(files, excused).check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("matches no include", result.stderr)

    def test_an_exception_without_its_reason_is_refused(self):
        rules = RULES + "except lib/rows/row.cpp -> lib/front/front.h\n"
        result = self.tree({"lib/rows/row.cpp": "\n"}, rules).check()
        self.assertEqual(result.returncode, 2)
        self.assertIn("needs its reason", result.stderr)

    def test_a_source_off_the_map_and_an_unknown_header_fail(self):
        t = self.tree({"lib/front/front.cpp": '#include "missing.h"\n', "other/stray.cpp": "\n"})
        result = t.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("other/stray.cpp: on no floor of the map", result.stderr)
        self.assertIn('lib/front/front.cpp:1: #include "missing.h": names no file of the tree', result.stderr)

        result = self.tree({"lib/front/front.cpp": '#include "missing.h"\n'}, RULES + "generated missing.h\n").check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_name_two_include_folders_hold_is_refused(self):
        # Which one a target finds depends on its include folders, which
        # the map does not know: the include must name its folder.
        rules = RULES + "root lib/front\n"
        t = self.tree({"lib/include/common.h": "\n",
                       "lib/front/common.h": "\n",
                       "lib/tests/t.cpp": '#include "common.h"\n'}, rules)
        result = t.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/tests/t.cpp:1", result.stderr)
        self.assertIn("names lib/include/common.h and lib/front/common.h", result.stderr)


if __name__ == "__main__":
    unittest.main()
