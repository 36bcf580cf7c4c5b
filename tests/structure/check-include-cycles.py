#!/usr/bin/env python3
"""Fails when the source files include each other in a circle.

A header and the source file of the same name count as one unit; a unit depends on
every unit whose header it includes with quotes. Each group of units that reach each
other is printed, and makes the check fail.
Usage: check-include-cycles.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units_and_includes(root):
    files = [p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file()]
    headers = {p.name: p.stem for p in files if p.suffix == ".h"}
    depends = {}
    for path in files:
        unit = path.stem
        needed = depends.setdefault(unit, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = headers.get(pathlib.PurePath(included).name)
            if target is not None and target != unit:
                needed.add(target)
    return depends


def circles(depends):
    """The groups of units that reach each other (Tarjan's strongly connected components)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(depends.get(unit, ())):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for unit in sorted(depends):
        if unit not in index:
            visit(unit)
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    found = circles(units_and_includes(root))
    for group in found:
        print("units that include each other: " + ", ".join(group), file=sys.stderr)
    if found:
        return 1
    print("no include circle among the units of %s" % root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
