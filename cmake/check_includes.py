#!/usr/bin/env python3
"""Fails on any #include "..." against the folder table of docs/architecture.md.

Every C++ file of the tree belongs to the row of the longest listed folder that
holds it. It may include its own folder and the folders beneath it, and the
folders its row lists (each with the folders beneath them). A file in tests/X
may also include what X may, X itself, tests/support and the tests beneath the
mirrored row; rows of tests/ folders add what a test executable links besides.
A source folder with no row is an error too, so a new folder must be given its
place in the table.

  check_includes.py [--root DIR] [--plant FILE:HEADER]...

--plant pretends FILE has one more include of HEADER (the check's own test).
Prints one line per fault and exits 1 when there is any, 0 otherwise.
"""

import argparse
import os
import re
import sys

TABLE = "docs/architecture.md"
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
# Not ours to check: third-party code keeps its own include rules.
SKIPPED_TOP = {"third_party", "docs", "cmake"}


def read_table(root):
    rows = {}
    with open(os.path.join(root, TABLE), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = ROW.match(line)
            if not m:
                continue
            folder = m.group(1).strip("/")
            if folder in rows:
                sys.exit(f"{TABLE}:{number}: a second row for {folder}")
            rows[folder] = [a.strip("/") for a in re.findall(r"`([^`]+)`", m.group(2))]
    if not rows:
        sys.exit(f"{TABLE}: no folder table found")
    return rows


def within(folder, parent):
    return folder == parent or folder.startswith(parent + "/")


def longest_row(folder, rows):
    best = None
    for r in rows:
        if within(folder, r) and (best is None or len(r) > len(best)):
            best = r
    return best


def source_files(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if top.startswith(".") or top in SKIPPED_TOP or not os.path.isdir(path):
            continue
        if os.path.exists(os.path.join(path, "CMakeCache.txt")):
            continue
        for dirpath, dirnames, filenames in os.walk(path):
            # Build folders (any name) hold generated code, not ours to check.
            dirnames[:] = sorted(
                d
                for d in dirnames
                if not d.startswith(".")
                and not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt"))
            )
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def includes_of(root, rel):
    try:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    yield number, m.group(1)
    except FileNotFoundError:
        return


def rule_for(folder, source_rows, test_rows, rows):
    """(owned folders, allowed folders, description) of a file's folder; None without a row."""
    if within(folder, "tests"):
        mirror = longest_row(folder[len("tests/") :], source_rows) if folder != "tests" else None
        extra = longest_row(folder, test_rows)
        if mirror is None and extra is None:
            return None
        owned, allowed, names = [], ["tests/support"], []
        if mirror:
            owned += [mirror, "tests/" + mirror]
            allowed += rows[mirror]
            names.append(mirror)
        if extra:
            owned.append(extra)
            allowed += rows[extra]
            names.append(extra)
        return owned, allowed, " + ".join(names)
    row = longest_row(folder, source_rows)
    if row is None:
        return None
    return [row], rows[row], row


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--plant", action="append", default=[], metavar="FILE:HEADER")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    rows = read_table(root)
    source_rows = [r for r in rows if not within(r, "tests")]
    test_rows = [r for r in rows if within(r, "tests")]
    tops = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))}

    planted = {}
    for p in args.plant:
        rel, _, header = p.partition(":")
        planted.setdefault(rel, []).append(header)

    faults = []
    files = sorted(set(source_files(root)) | set(planted))
    for rel in files:
        folder = os.path.dirname(rel)
        rule = rule_for(folder, source_rows, test_rows, rows)
        found = list(includes_of(root, rel)) + [(0, h) for h in planted.get(rel, [])]
        if rule is None:
            if found:
                faults.append(f"{rel}: the folder {folder} has no row in {TABLE}")
            continue
        owned, allowed, name = rule
        for number, header in found:
            target = os.path.dirname(header)
            # A plain name is the file's own folder; a first part that is not
            # a folder of ours is a third-party path.
            if not target or header.split("/")[0] not in tops:
                continue
            if any(within(target, o) for o in owned) or any(within(target, a) for a in allowed):
                continue
            where = f"{rel}:{number}" if number else f"{rel} (planted)"
            listed = ", ".join(allowed) if allowed else "nothing else"
            faults.append(f'{where}: includes "{header}", but {name} may include {listed} ({TABLE})')

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the folder table")
        return 1
    print(f"{len(files)} files follow the folder table of {TABLE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
