#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

"""States where each file of the kept fuzz corpus comes from, in .reuse/dep5
and debian/copyright.

    python3 fuzz/origins.py CORPORA_DIR

Each fuzzer starts from its reader's folders of the test corpora (other
projects' test pictures, each under its own licence; SOURCES.tsv there names
the project of every file) besides fuzz/corpus/<reader>/, so a kept input can
be a changed copy of one of those pictures, or a cross of two. A kept file
comes from a project's pictures, and keeps their licence, when runs of WINDOW
bytes (not mostly one or two values) found in that project's seeds and in no
other project's cover at least LEAST bytes of it (runs that several projects
share, and a few runs alone, are the formats' common headers and records). A
file that comes from no project is the fuzzers' own making, and the game's.

Run this after fuzz/session.sh --keep: it rewrites the stanzas that name only
files of fuzz/corpus/, and `reuse lint` fails on a kept file no stanza names.
"""

import csv
import re
import sys
import textwrap
from collections import defaultdict
from pathlib import Path

WINDOW = 24
LEAST = 48
# The corpora's folders each reader is seeded from, as fuzz/session.sh has it.
SEEDS = {"bitmap": ("bmp",), "icon": ("ico",), "metafile": ("wmf", "emf")}
# By repository: the project's name, the holders of its rights, the SPDX id and
# Debian's name of its licence.
PROJECTS = {
    "jsummers/bmpsuite": (
        "BMP Suite", ["2012-2016 Jason Summers"], "LicenseRef-public-domain", "public-domain"),
    "GNOME/gdk-pixbuf": (
        "gdk-pixbuf", ["The gdk-pixbuf authors"], "LGPL-2.1-or-later", "LGPL-2.1+"),
    "python-pillow/Pillow": (
        "Pillow", ["1997-2011 Secret Labs AB", "1995-2011 Fredrik Lundh",
                   "2010-2020 Alex Clark and contributors"], "MIT-CMU", "MIT-CMU"),
    "mono/libgdiplus": ("libgdiplus", ["The libgdiplus authors"], "MIT", "Expat"),
    "dotnet/runtime-assets": (
        ".NET runtime-assets", [".NET Foundation and Contributors"], "MIT", "Expat"),
    "apache/poi": ("Apache POI", ["The Apache Software Foundation"], "Apache-2.0", "Apache-2.0"),
    "mathog/libUEMF": (
        "libUEMF", ["2012 David Mathog and California Institute of Technology (Caltech)"],
        "GPL-2.0-only", "GPL-2"),
}
GAME = ("2026 Brantek tim", "GPL-3.0-or-later")


def seed_project(row):
    """The repository a corpora file comes from; a derived file's is its base file's."""
    if row["repository"] != "-":
        return row["repository"]
    base = re.search(r"derived from ([\w.-]+/[\w.-]+):", row["note"])
    if not base:
        sys.exit(f"SOURCES.tsv: {row['file']} names no base file in its note")
    return base.group(1)


def runs_by_project(corpora, folders):
    """Every run of WINDOW bytes in the seeds of the folders, with the projects holding it."""
    runs = defaultdict(set)
    with open(corpora / "SOURCES.tsv", newline="") as table:
        for row in csv.DictReader(table, delimiter="\t"):
            if row["format"] not in folders:
                continue
            project = seed_project(row)
            if project not in PROJECTS:
                sys.exit(f"SOURCES.tsv: {row['file']} is from {project}, which PROJECTS lacks")
            data = (corpora / row["format"] / row["class"] / row["file"]).read_bytes()
            for at in range(len(data) - WINDOW + 1):
                run = data[at:at + WINDOW]
                if len(set(run)) > 4:
                    runs[run].add(project)
    return runs


def origins(root, corpora):
    """{frozenset of repositories: [paths]} for every kept file, the game's under the empty set."""
    groups = defaultdict(list)
    for reader, folders in SEEDS.items():
        runs = runs_by_project(corpora, folders)
        for path in sorted((root / "fuzz/corpus" / reader).iterdir()):
            data = path.read_bytes()
            covered = defaultdict(set)
            for at in range(len(data) - WINDOW + 1):
                projects = runs.get(data[at:at + WINDOW])
                if projects and len(projects) == 1:
                    covered[next(iter(projects))].update(range(at, at + WINDOW))
            found = frozenset(p for p, where in covered.items() if len(where) >= LEAST)
            groups[found].append(path.relative_to(root).as_posix())
    return groups


def stanza(paths, projects, debian):
    if projects:
        names = [PROJECTS[p][0] for p in sorted(projects)]
        holders = sorted({h for p in projects for h in PROJECTS[p][1]})
        licences = sorted({PROJECTS[p][3 if debian else 2] for p in projects})
        named = names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]
        comment = f"Kept fuzz inputs that the fuzzers made from test pictures of {named}."
    else:
        holders, licences = [GAME[0]], [GAME[1]]
        comment = "Kept fuzz inputs that hold no run of another project's test pictures."
    join = " and " if debian else " AND "
    return ("Files: " + "\n ".join(paths) + "\n"
            + "Copyright: " + "\n ".join(holders) + "\n"
            + "License: " + join.join(licences) + "\n"
            + "Comment: " + "\n ".join(textwrap.wrap(comment, 70, break_on_hyphens=False)) + "\n")


def corpus_stanza(paragraph):
    match = re.match(r"Files:((?:.*\n?)(?:[ \t].*\n?)*)", paragraph)
    return bool(match) and all(p.startswith("fuzz/corpus/") for p in match.group(1).split())


def rewrite(path, stanzas, before_license):
    """Puts the stanzas where the old corpus stanzas stood, else before the first
    standalone License paragraph (before_license) or at the end."""
    paragraphs = [p.strip("\n") + "\n" for p in re.split(r"\n\s*\n", path.read_text()) if p.strip()]
    at = next((i for i, p in enumerate(paragraphs) if corpus_stanza(p)), None)
    kept = [p for p in paragraphs if not corpus_stanza(p)]
    if at is None:
        at = next((i for i, p in enumerate(kept) if before_license and p.startswith("License:")), len(kept))
    kept[at:at] = stanzas
    path.write_text("\n".join(kept))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    corpora = Path(sys.argv[1])
    root = Path(__file__).resolve().parent.parent
    groups = origins(root, corpora)
    order = sorted(groups, key=lambda g: (len(g), sorted(g)))
    rewrite(root / ".reuse/dep5", [stanza(groups[g], g, False) for g in order], False)
    # debian/copyright's Files: * already gives the game's files the game's licence.
    rewrite(root / "debian/copyright", [stanza(groups[g], g, True) for g in order if g], True)
    for group in order:
        names = ", ".join(sorted(group)) or "the game's own"
        print(f"{len(groups[group]):4} files: {names}")


if __name__ == "__main__":
    main()
