#!/usr/bin/env python3
"""Checks that the windows leave the database to the data layer.

Every file under src/windows/ is read, comments left out. Reported are: SQL text in a string literal
(a statement's shape: select ... from, insert into, update ... set, delete from, create/drop/alter
table, pragma, vacuum, begin/commit/rollback, collate nocase); a use of the statement types
(Query, PreparedStatement, RecordSet, DatabaseField) or of the SQLite API; and any call on a
Database: through database() or through a name declared as a Database. A window may hand the
database on to a function of the data layer, no more. The exit status is 1 when anything was found.

Usage: tools/check_windows_sql.py [SRC_DIR]   (default: src/ beside tools/)
"""

import os
import re
import sys

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SQL = re.compile(
    r"\bselect\s+(distinct\s*)?[\w*.()%]+(\s*,\s*[\w*.()%]+)*\s+from\b|\binsert\s+(or\s+\w+\s+)?into\b|\bupdate\s+\w+\s+set\b|\bdelete\s+from\b"
    r"|\b(create|drop|alter)\s+(temp\s+)?(table|index|view|trigger)\b|^\s*pragma\b|^\s*vacuum\b"
    r"|^\s*(begin|commit|rollback|savepoint|release)\b\s*(transaction|\w+)?\s*;?\s*$|\bcollate\s+nocase\b"
    r"|\bwhere\s+\w+\s*(=|like|in)\s*",
    re.I,
)
TYPES = re.compile(r"\b(Query|PreparedStatement|RecordSet|DatabaseField)\b|\bsqlite3_\w+")
DECLARED = re.compile(r"\bDatabase\s*[&*]?\s*(\w+)\s*[=;({,)]")
DATABASE_CALL = r"\bdatabase\(\)\s*(\.|->)\s*\w+\s*\("


def strip_comments(text):
    # Keeps the line count: a comment becomes as many newlines as it held.
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def findings(path, text):
    code = strip_comments(text)
    found = []

    for m in LITERAL.finditer(code):
        if SQL.search(m.group(1)):
            found.append((code.count("\n", 0, m.start()) + 1, f'SQL text "{m.group(1)[:60]}"'))
    without_literals = LITERAL.sub(lambda m: '""', code)

    def line_of(pos):
        return without_literals.count("\n", 0, pos) + 1

    for m in TYPES.finditer(without_literals):
        found.append((line_of(m.start()), f"uses {m.group(0)}"))
    names = {m.group(1) for m in DECLARED.finditer(without_literals)}
    calls = [DATABASE_CALL] + [rf"\b{re.escape(n)}\s*(\.|->)\s*\w+\s*\(" for n in sorted(names)]
    for pattern in calls:
        for m in re.finditer(pattern, without_literals):
            found.append((line_of(m.start()), f"calls the database: {m.group(0)}"))
    return sorted(set(found))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    windows = os.path.join(src, "windows")
    count = 0
    for root, _, names in sorted(os.walk(windows)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            for line, what in findings(rel, text):
                print(f"src/{rel}:{line}: {what}")
                count += 1
    print(f"{count} uses of the database in the windows")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
