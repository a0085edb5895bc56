#!/usr/bin/env python3
"""Cases for protogen.py on small tables of its own: the import order of a file (first use, an
`imports sorted` line, an explicit `imports` list) and the refusal of lists that do not name
exactly the messages the file uses."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import protogen  # noqa: E402

MEMBERS = """
message Zeta
  bool dummy = 1
message Alpha
  bool dummy = 1
message Mid
  bool dummy = 1
"""


def imports_of(container_lines):
    """The import lines protogen writes for the message Box given by container_lines."""
    text = "folder out\n" + MEMBERS + "message Box\n" + container_lines + \
        "  oneof type\n    Zeta zeta = 1\n    Alpha alpha = 2\n    Mid mid = 3\n"
    with tempfile.TemporaryDirectory() as folder:
        table = pathlib.Path(folder) / "box.schema"
        table.write_text(text)
        tops = {top.name: top for top in protogen.parse_table(table)}
    rendered = protogen.render(tops["Box"], tops, False)
    return [line for line in rendered.splitlines() if line.startswith("import ")]


def names(*messages):
    return [f'import "{name}.proto";' for name in messages]


class ImportOrder(unittest.TestCase):
    def test_orders(self):
        cases = [
            ("first use without a list", "", names("Zeta", "Alpha", "Mid")),
            ("sorted by file name", "  imports sorted\n", names("Alpha", "Mid", "Zeta")),
            ("an explicit list", "  imports Mid Zeta Alpha\n", names("Mid", "Zeta", "Alpha")),
            ("a list over two lines", "  imports Mid\n  imports Alpha Zeta\n", names("Mid", "Alpha", "Zeta")),
        ]
        for name, lines, want in cases:
            with self.subTest(name):
                self.assertEqual(imports_of(lines), want)

    def test_refusals(self):
        cases = [
            ("a used message left out", "  imports Mid Zeta\n", "missing ['Alpha']"),
            ("a message the file does not use", "  imports Mid Zeta Alpha Box2\n", "not used ['Box2']"),
            ("a message twice", "  imports Mid Zeta Alpha Mid\n", "listed twice"),
            ("sorted beside names", "  imports sorted Mid\n", "stands alone"),
            ("sorted after a list", "  imports Mid\n  imports sorted\n", "stands alone"),
        ]
        for name, lines, message in cases:
            with self.subTest(name):
                with self.assertRaises(SystemExit) as stop:
                    imports_of(lines)
                self.assertIn(message, str(stop.exception.code))


if __name__ == "__main__":
    unittest.main()
