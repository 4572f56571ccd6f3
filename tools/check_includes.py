#!/usr/bin/env python3
"""Checks the include graph under src/ against the layers of the program.

Every #include "..." under src/ is read. A header and the sources that implement it form one unit:
a source belongs to the header of its own name, else to the header that declares the class whose
members it defines, else it stands alone. Each unit has a layer:

    platform < data < windows < application

An include that goes from a unit to a unit of a higher layer is reported, and so is every circle of
units (units that reach each other through includes). The exit status is 1 when anything was found.

The build takes its libraries from the same rules: with --list, the script prints each file's
layer and path ("data:helpers/flightfcns.cpp"), one a line, for CMake to read.

Usage: tools/check_includes.py [--list] [SRC_DIR]   (default: src/ beside tools/)
"""

import fnmatch
import os
import re
import sys

LAYERS = ["platform", "data", "windows", "application"]

# The first pattern that matches a unit's path (relative to src/, without its extension) gives its
# layer. Folders not named here hold windows.
LAYER_RULES = [
    ("platform/*", "platform"),
    ("helpers/datefield", "windows"),
    ("helpers/*", "data"),
    ("backup/backupformat", "data"),
    ("backup/backuprows", "data"),
    ("backup/backuptables", "data"),
    ("backup/lineinserter", "data"),
    ("core/schema", "data"),
    ("core/timeformat", "data"),
    ("flightlog/flightstatements", "data"),
    ("map/greatcircle", "data"),
    ("map/mapscene", "data"),
    ("reports/reportcaptions", "data"),
    ("reports/reportquery", "data"),
    ("reports/reportresults", "data"),
    ("reports/statreports", "data"),
    ("reports/userquery", "data"),
    ("utilities/flightlogimport", "data"),
    ("utilities/gmtoffsets", "data"),
    ("utilities/importcategories", "data"),
    ("utilities/importconversion", "data"),
    ("utilities/importdates", "data"),
    ("utilities/importinsert", "data"),
    ("core/vexa", "application"),
    ("core/vexaapplication", "application"),
    ("main", "application"),
    ("*", "windows"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CLASS_DECL = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$", re.M)
MEMBER_DEF = re.compile(r"^[\w:<>,\s\*&~]*?\b(\w+)::~?\w+\s*\(", re.M)


def layer_of(unit):
    for pattern, layer in LAYER_RULES:
        if fnmatch.fnmatchcase(unit, pattern):
            return layer
    return "windows"


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def scan(src):
    """Returns {file: [(line, included file)]}, paths relative to src."""
    files = []
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                files.append(os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/"))
    files.sort()
    known = set(files)
    includes = {}
    for f in files:
        text = read(os.path.join(src, f))
        found = []
        for m in INCLUDE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            name = m.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(f), name)).replace(os.sep, "/")
            if beside in known:
                found.append((line, beside))
            elif name in known:
                found.append((line, name))
        includes[f] = found
    return files, includes


def units(src, files):
    """Maps each file to its unit name (a header path without extension, or a lone source's)."""
    headers = {f for f in files if f.endswith(".h")}
    declared = {}
    for h in sorted(headers):
        for m in CLASS_DECL.finditer(read(os.path.join(src, h))):
            declared.setdefault(m.group(1), h)
    unit = {}
    for f in files:
        stem = f.rsplit(".", 1)[0]
        if f.endswith(".h") or stem + ".h" in headers:
            unit[f] = stem
            continue
        owners = []
        for m in MEMBER_DEF.finditer(read(os.path.join(src, f))):
            h = declared.get(m.group(1))
            if h and h not in owners:
                owners.append(h)
        unit[f] = owners[0].rsplit(".", 1)[0] if len(owners) == 1 else stem
    return unit


def circles(graph):
    """Strongly connected components of more than one unit (Tarjan, iterative)."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    n = stack.pop()
                    on_stack.discard(n)
                    component.append(n)
                    if n == node:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
    return result


def shortest_cycle(graph, members):
    """One shortest circle through the component's first unit, as a list of units."""
    start = members[0]
    inside = set(members)
    previous = {start: None}
    queue = [start]
    for node in queue:
        for nxt in sorted(graph[node]):
            if nxt not in inside:
                continue
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return [start]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    listing = "--list" in args
    args = [a for a in args if a != "--list"]
    src = args[0] if args else os.path.join(here, "..", "src")
    files, includes = scan(src)
    unit = units(src, files)
    if listing:
        for f in files:
            print(f"{layer_of(unit[f])}:{f}")
        return 0

    graph = {u: set() for u in unit.values()}
    upward = []
    for f in files:
        for line, target in includes[f]:
            a, b = unit[f], unit[target]
            if a == b:
                continue
            graph[a].add(b)
            la, lb = layer_of(a), layer_of(b)
            if LAYERS.index(lb) > LAYERS.index(la):
                upward.append(f"src/{f}:{line}: includes {target} ({la} -> {lb})")

    found = circles(graph)
    members_of = {}
    for f in files:
        members_of.setdefault(unit[f], []).append(f)

    for message in upward:
        print(message)
    for component in found:
        files_in = sum(len(members_of[u]) for u in component)
        print(f"circle of {len(component)} units ({files_in} files): " + " ".join(component))
        print("  for example: " + " -> ".join(shortest_cycle(graph, component)))
    print(f"{len(upward)} includes going up a layer, {len(found)} circles")
    return 1 if upward or found else 0


if __name__ == "__main__":
    sys.exit(main())
