#!/usr/bin/env python3
"""Checks the include graph under src/ against the layers of the program.

The top folder under src/ is a file's layer, bottom up:

    base < data < controls < windows < app

base and data are built without Qt Widgets. Every #include under src/ is read, in either form, and
so every file there must be a .h or a .cpp: the compiler reads a file of any name that an include
names, and a file of another kind (a .inc, say, included by a source) would carry its includes past
this check. A header and the sources that implement it form one unit: a source belongs to the
header of its own name, else to the header that declares the class whose members it defines, else
it stands alone. Reported are: a file under src/ that is not a .h or a .cpp; an include that goes
from a unit to a unit of a higher layer; every circle of units (units that reach each other through
includes); an include of a Qt Widgets header in base or data; a file outside the layer folders; an
include that names its file by a path with "..", by an absolute path or through a macro (a file is
named from the include root, or beside the includer, so that the build's include roots decide what
each layer sees); and a header of the data layer that includes base/database.h, itself or through
the headers it includes (the controls and the windows include the data layer's headers, and must not
see the Database). The exit status is 1 when anything was found.

The build runs this check before it compiles a library (CMakeLists.txt), with --quiet: nothing is
printed when nothing was found.

Usage: tools/check_includes.py [--quiet] [--widgets QTWIDGETS_HEADER_DIR] [SRC_DIR]   (default: src/ beside tools/)
The Qt Widgets header folder is looked for in the usual places when it is not given.
"""

import functools
import glob
import os
import re
import sys

LAYERS = ["base", "data", "controls", "windows", "app"]
# The layers built without Qt Widgets.
NO_WIDGETS = {"base", "data"}

# Both forms: a file under src/ named in angle brackets is found through the include root as well.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
# Every include directive, whatever names its file.
DIRECTIVE = re.compile(r"^\s*#\s*include\b(.*)$", re.M)
# Where the Database's calls are declared: the controls and the windows must not see it.
DATABASE_HEADER = "base/database.h"
CLASS_DECL = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$", re.M)
MEMBER_DEF = re.compile(r"^[\w:<>,\s\*&~]*?\b(\w+)::~?\w+\s*\(", re.M)


def layer_of(path):
    """The layer of a file or unit: its top folder under src/ (None outside the layer folders)."""
    top = path.split("/", 1)[0]
    return top if top in LAYERS and "/" in path else None


def widgets_headers(given):
    """The names of the Qt Widgets headers ("QWidget", "qwidget.h"), from their installed folder."""
    candidates = [given] if given else []
    candidates += glob.glob("/usr/include/*/qt6/QtWidgets") + glob.glob("/usr/include/qt6/QtWidgets")
    candidates += glob.glob("/usr/lib/qt6/include/QtWidgets") + glob.glob("/opt/*/include/QtWidgets")
    for folder in candidates:
        if folder and os.path.isdir(folder):
            return set(os.listdir(folder))
    return None


@functools.lru_cache(maxsize=None)
def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def scan(src):
    """Returns the .h and .cpp files, {file: [(line, included file)]} and the findings on the other
    entries under src: a file of another kind, a link to a folder (not followed, so not read)."""
    files, others = [], []
    for root, folders, names in os.walk(src):
        for name in names + [f for f in folders if os.path.islink(os.path.join(root, f))]:
            full = os.path.join(root, name)
            if not os.path.exists(full):
                continue  # a link to nothing (an editor's lock): no compiler reads it
            path = os.path.relpath(full, src).replace(os.sep, "/")
            if name in folders:
                others.append(f"src/{path}: a link to a folder, whose files this check does not read: "
                              "keep the files themselves under src/")
            elif name.endswith((".h", ".cpp")):
                files.append(path)
            else:
                others.append(f"src/{path}: neither a .h nor a .cpp: the compiler reads a file of any "
                              "name that an include names, and this check reads only those two kinds "
                              "(name an included file .h)")
    files.sort()
    others.sort()
    known = set(files)
    includes = {}
    for f in files:
        text = read(os.path.join(src, f))
        found = []
        for m in INCLUDE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            name = m.group(1) or m.group(2)
            beside = os.path.normpath(os.path.join(os.path.dirname(f), name)).replace(os.sep, "/")
            if beside in known:
                found.append((line, beside))
            elif name in known:
                found.append((line, name))
        includes[f] = found
    return files, includes, others


def named_paths(f, text):
    """The includes of a file that do not name their file from the include root or beside it."""
    found = []
    for m in DIRECTIVE.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        form = INCLUDE.match(m.group(0))
        if not form:
            found.append(f"src/{f}:{line}: names its file through a macro ({m.group(1).strip()}): "
                         "name it in quotes or angle brackets, from the include root")
            continue
        name = form.group(1) or form.group(2)
        if name.startswith("/") or ".." in name.replace("\\", "/").split("/"):
            how = "an absolute path" if name.startswith("/") else 'a path with ".."'
            found.append(f"src/{f}:{line}: includes {name} by {how}: name it from the include root "
                         "(layer/...), which holds only the layers this one may see")
    return found


def database_reached(src, f, includes):
    """The line of f and the headers between by which f's includes reach base/database.h, if they do.
    An include named base/database.h counts even where the tree holds no such file."""
    first_line = {f: None}
    previous = {f: None}
    queue = [f]
    for node in queue:
        text = read(os.path.join(src, node))
        for m in INCLUDE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            if (m.group(1) or m.group(2)) == DATABASE_HEADER:
                via = []
                while previous[node] is not None:
                    via.append(node)
                    node = previous[node]
                return first_line[via[-1]] if via else line, list(reversed(via))
        for line, nxt in includes.get(node, []):
            if nxt.endswith(".h") and nxt not in previous:
                previous[nxt] = node
                first_line[nxt] = first_line[node] or line
                queue.append(nxt)
    return None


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
    quiet = "--quiet" in args
    if quiet:
        args.remove("--quiet")
    given = None
    if "--widgets" in args:
        at = args.index("--widgets")
        given = args[at + 1] if at + 1 < len(args) else None
        del args[at : at + 2]
    src = args[0] if args else os.path.join(here, "..", "src")
    widgets = widgets_headers(given)
    if widgets is None:
        print("the Qt Widgets headers were not found: give their folder with --widgets")
        return 1
    files, includes, others = scan(src)
    unit = units(src, files)

    problems = list(others)
    for f in files:
        problems += named_paths(f, read(os.path.join(src, f)))
        if layer_of(f) == "data" and f.endswith(".h"):
            reached = database_reached(src, f, includes)
            if reached:
                line, chain = reached
                via = f" (through {' -> '.join(chain)})" if chain else ""
                problems.append(f"src/{f}:{line}: includes {DATABASE_HEADER}{via}: a data header must not, as the "
                                "controls and the windows include data headers and must not see the Database "
                                "(declare it: class Database;)")
        if layer_of(f) is None:
            problems.append(f"src/{f}: not in a layer folder ({', '.join(LAYERS)})")
        elif layer_of(f) in NO_WIDGETS:
            text = read(os.path.join(src, f))
            for m in INCLUDE.finditer(text):
                name = m.group(1) or m.group(2)
                if name.startswith("QtWidgets/") or name in widgets:
                    line = text.count("\n", 0, m.start()) + 1
                    problems.append(f"src/{f}:{line}: includes <{name}>, a Qt Widgets header ({layer_of(f)} has no widgets)")
    graph = {u: set() for u in unit.values()}
    upward = []
    for f in files:
        for line, target in includes[f]:
            a, b = unit[f], unit[target]
            if a == b:
                continue
            graph[a].add(b)
            la, lb = layer_of(f), layer_of(target)
            if la and lb and LAYERS.index(lb) > LAYERS.index(la):
                upward.append(f"src/{f}:{line}: includes {target} ({la} -> {lb})")

    found = circles(graph)
    members_of = {}
    for f in files:
        members_of.setdefault(unit[f], []).append(f)

    for message in problems + upward:
        print(message)
    for component in found:
        files_in = sum(len(members_of[u]) for u in component)
        print(f"circle of {len(component)} units ({files_in} files): " + " ".join(component))
        print("  for example: " + " -> ".join(shortest_cycle(graph, component)))
    if problems or upward or found or not quiet:
        print(f"{len(upward)} includes going up a layer, {len(found)} circles, {len(problems)} other findings")
    return 1 if problems or upward or found else 0


if __name__ == "__main__":
    sys.exit(main())
