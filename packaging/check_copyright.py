#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

"""debian/copyright gives every file the licence and the holders of its rights
that REUSE finds for it: from the file's own header, or from .reuse/dep5 for
the files that cannot carry one.

    python3 packaging/check_copyright.py [--reuse REUSE] REPO_ROOT

REUSE's findings are read from `reuse spdx`, which reuse 1.x and 5.x write in
the same tag-value form. Each file is matched against debian/copyright's Files
stanzas as Debian's copyright format has it: patterns relative to the top of
the tree, `*` any run of characters, `/` included, `?` any one character, and
the last stanza that matches wins. Fails naming each file that no stanza
covers or whose licence or holders differ, and each pattern that matches no
file any more. Years are left out of the comparison: only the holders count.
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

# Debian's short names of the licences the tree uses, and their SPDX ids.
SPDX_ID = {
    "GPL-3+": "GPL-3.0-or-later",
    "GPL-2": "GPL-2.0-only",
    "LGPL-2.1+": "LGPL-2.1-or-later",
    "Apache-2.0": "Apache-2.0",
    "Expat": "MIT",
    "MIT-CMU": "MIT-CMU",
    "CC0-1.0": "CC0-1.0",
    "public-domain": "LicenseRef-public-domain",
}


def reuse_findings(root, reuse):
    """{path: (set of SPDX ids, set of holders)} for every file REUSE covers."""
    run = subprocess.run([reuse, "--root", str(root), "spdx"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{reuse} spdx failed (exit {run.returncode}):\n{run.stderr}")
    files = {}
    current = None
    lines = iter(run.stdout.splitlines())
    for line in lines:
        tag, _, value = line.partition(": ")
        if value.startswith("<text>"):
            while "</text>" not in value:
                value += "\n" + next(lines)
            value = value[len("<text>"):value.index("</text>")]
        if tag == "FileName":
            current = files.setdefault(value.removeprefix("./"), (set(), set()))
        elif tag in ("LicenseID", "PackageName", "SnippetSPDXID"):
            current = None  # the end of the files' part
        elif current is None:
            continue
        elif tag == "LicenseInfoInFile" and value not in ("NONE", "NOASSERTION"):
            current[0].add(value)
        elif tag == "FileCopyrightText":
            current[1].update(holder(s) for s in value.splitlines()
                              if s.strip() and s.strip() not in ("NONE", "NOASSERTION"))
    return files


def holder(statement):
    """The holder a statement names, without tag, copyright sign or years."""
    text = re.sub(r"^SPDX-(File|Snippet)CopyrightText:", "", statement.strip()).strip()
    while True:
        # REUSE-IgnoreStart (a pattern, not a notice)
        shorter = re.sub(r"^(copyright|\(c\)|©)\s*", "", text, flags=re.IGNORECASE)
        # REUSE-IgnoreEnd
        shorter = re.sub(r"^\d{4}(\s*-\s*\d{4})?\s*,?\s*", "", shorter)
        if shorter == text:
            return re.sub(r"^by\s+", "", " ".join(text.split()))
        text = shorter


def paragraphs(text):
    """debian/copyright's paragraphs, each {field: [first line, continuation lines...]}."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text):
        fields = {}
        name = None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and name:
                fields[name].append(line.strip())
            else:
                name, _, value = line.partition(":")
                fields[name] = [value.strip()]
        if fields:
            result.append(fields)
    return result


def glob(pattern):
    """The regular expression of a Files pattern."""
    parts = re.split(r"(\\[*?\\]|[*?])", pattern)
    regex = "".join(".*" if p == "*" else "." if p == "?" else re.escape(p[-1:] if p.startswith("\\") else p)
                    for p in parts if p)
    return re.compile(regex + r"\Z", re.DOTALL)


def debian_licences(synopsis):
    """The SPDX ids of a License field's short names ("A and B", "A or B", "A, B")."""
    names = [n for n in re.split(r"\s+(?:and|or)\s+|\s*,\s*", synopsis.strip()) if n]
    return {SPDX_ID.get(n, f"{n} (not in check_copyright.py's table)") for n in names}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--reuse", default="reuse", help="the reuse command (default: reuse)")
    parser.add_argument("root", type=Path, help="the top of the source tree")
    args = parser.parse_args()

    found = reuse_findings(args.root, args.reuse)
    stanzas = []
    for fields in paragraphs((args.root / "debian/copyright").read_text()):
        if "Files" in fields:
            patterns = " ".join(fields["Files"]).split()
            stanzas.append({
                "patterns": [(p, glob(p)) for p in patterns],
                "name": " ".join(patterns[:2]) + (" ..." if len(patterns) > 2 else ""),
                "licences": debian_licences(fields.get("License", [""])[0]),
                "holders": {holder(s) for s in fields.get("Copyright", []) if s and s != "."},
            })

    problems = []
    matched = set()
    for path in sorted(found):
        licences, holders = found[path]
        last = None
        for stanza in stanzas:
            for pattern, regex in stanza["patterns"]:
                if regex.match(path):
                    matched.add(pattern)
                    last = stanza
        if last is None:
            problems.append(f"{path}: no Files stanza of debian/copyright covers it")
            continue
        if not licences and not holders:
            problems.append(f"{path}: REUSE finds neither licence nor holders for it")
            continue
        where = f"debian/copyright (Files: {last['name']})"
        if licences != last["licences"]:
            problems.append(f"{path}: REUSE says {' AND '.join(sorted(licences))}, "
                            f"{where} says {' AND '.join(sorted(last['licences']))}")
        if holders != last["holders"]:
            problems.append(f"{path}: REUSE names {'; '.join(sorted(holders))} as holders, "
                            f"{where} names {'; '.join(sorted(last['holders']))}")
    for stanza in stanzas:
        for pattern, _ in stanza["patterns"]:
            if pattern not in matched:
                problems.append(f"debian/copyright: Files pattern {pattern} matches no file")

    if problems:
        print("\n".join(problems))
        print(f"debian/copyright disagrees with REUSE: {len(problems)} problems")
        return 1
    print(f"debian/copyright agrees with the licence of each of {len(found)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
