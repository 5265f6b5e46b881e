#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

"""check_copyright.py on a tree of three files that it writes itself: a source
file with its own header, a picture under a subfolder that .reuse/dep5 covers,
and debian/copyright. Each case changes one thing and names what the check
must say, or that it must agree.

    python3 packaging/test_check_copyright.py [--reuse REUSE]
"""

import argparse
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).with_name("check_copyright.py")
REUSE = "reuse"
# Split, so that REUSE does not read these lines as this file's own tags.
TAG_HOLDER = "SPDX-" + "FileCopyrightText: "
TAG_LICENCE = "SPDX-" + "License-Identifier: "


def game_stanza(pattern):
    return f"Files: {pattern}\nCopyright: 2026 Brantek tim\nLicense: GPL-3+\n"


SOURCE = f"// {TAG_HOLDER}2026 Brantek tim\n// {TAG_LICENCE}GPL-3.0-or-later\nint main() {{}}\n"
DEP5 = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: data/*
Copyright: 2019 Josef Gajdusek
License: MIT

Files: debian/copyright
Copyright: 2026 Brantek tim
License: GPL-3.0-or-later
"""
GAME_STANZA = game_stanza("*")
DATA_STANZA = "Files: data/*\nCopyright: 2019 Josef Gajdusek\nLicense: Expat\n"
LICENCES = "License: GPL-3+\n See /usr/share/common-licenses/GPL-3.\n\nLicense: Expat\n The MIT licence.\n"


def copyright_file(*stanzas):
    return "\n".join(["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n",
                      *stanzas, LICENCES])


AGREEING = copyright_file(GAME_STANZA, DATA_STANZA)
# name: (files written over the agreeing tree, exit status, what the output must hold)
CASES = {
    "agrees, * crossing / and the last stanza winning": (
        {}, 0, ["debian/copyright agrees with the licence of each of 3 files"]),
    "years differ, holders agree": (
        {"debian/copyright": AGREEING.replace("2019 Josef", "2019-2021 Josef")}, 0,
        ["agrees with the licence of each of 3 files"]),
    "a header's licence differs from its stanza": (
        {"src/game.cpp": SOURCE.replace("GPL-3.0-or-later", "MIT")}, 1,
        ["src/game.cpp: REUSE says MIT, debian/copyright (Files: *) says GPL-3.0-or-later"]),
    "a holder differs": (
        {"debian/copyright": AGREEING.replace("Josef Gajdusek", "Someone Else")}, 1,
        ["data/sub/jet.wmf: REUSE names Josef Gajdusek as holders, "
         "debian/copyright (Files: data/*) names Someone Else"]),
    "a stanza matches nothing any more": (
        {"debian/copyright": copyright_file(GAME_STANZA, DATA_STANZA, game_stanza("old/*.bmp"))}, 1,
        ["debian/copyright: Files pattern old/*.bmp matches no file"]),
    "no stanza covers a file": (
        {"debian/copyright": copyright_file(game_stanza("src/*"), DATA_STANZA)}, 1,
        ["debian/copyright: no Files stanza of debian/copyright covers it"]),
    "an earlier stanza does not win": (
        {"debian/copyright": copyright_file(DATA_STANZA, GAME_STANZA)}, 1,
        ["data/sub/jet.wmf: REUSE says MIT, debian/copyright (Files: *) says GPL-3.0-or-later"]),
    "a header with a fault and a stanza matching nothing, both named": (
        {"src/game.cpp": SOURCE.replace("Brantek tim", "Nobody"),
         "debian/copyright": copyright_file(GAME_STANZA, DATA_STANZA, game_stanza("gone.txt"))}, 1,
        ["src/game.cpp: REUSE names Nobody as holders, debian/copyright (Files: *) names Brantek tim",
         "debian/copyright: Files pattern gone.txt matches no file"]),
}


class CheckCopyright(unittest.TestCase):
    def test_cases(self):
        for name, (changes, status, expected) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                files = {"src/game.cpp": SOURCE, "data/sub/jet.wmf": "\x01\x00\x09\x00",
                         ".reuse/dep5": DEP5, "debian/copyright": AGREEING, **changes}
                for path, text in files.items():
                    (Path(root) / path).parent.mkdir(parents=True, exist_ok=True)
                    (Path(root) / path).write_text(text)
                run = subprocess.run([sys.executable, str(CHECK), "--reuse", REUSE, root],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                for line in expected:
                    self.assertIn(line, run.stdout)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--reuse", default=REUSE)
    args, rest = parser.parse_known_args()
    REUSE = args.reuse
    unittest.main(argv=[sys.argv[0], *rest])
