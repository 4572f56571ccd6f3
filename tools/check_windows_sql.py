#!/usr/bin/env python3
"""Checks that the controls, the windows and the application leave the database to the data layer.

Every file under src/controls/, src/windows/ and src/app/ is read, comments left out. Reported are:
SQL text in a string literal (a statement's shape: select ... from, insert into, update ... set,
delete from, create/drop/alter table, pragma, vacuum, begin/commit/rollback, collate nocase, where,
order by a column, a bound parameter compared by = or like); a use
of the statement types (Query, PreparedStatement, RecordSet, DatabaseField) or of the SQLite API;
and any call on a Database: through database(), through a name declared as a Database or bound to
one (auto &db = App()->database(), a pointer to it), or a call of one of Database's methods through
a generic lambda's auto parameter. Literals joined by the compiler or by + (with the names between
them) are read as one text, so SQL split over several literals is found too. A control or a window
may hand the database on to a function of the data layer, no more. The application, which opens
and closes the connection, may besides name its file, connect, keep it to its thread, close and
read why connecting failed (CONNECTION_LIFE). The build holds the controls and the windows to the
calls on a Database as well: their libraries see it only declared (CMakeLists.txt). The exit status
is 1 when anything was found.

Usage: tools/check_windows_sql.py [SRC_DIR]   (default: src/ beside tools/)
"""

import os
import re
import sys

from sourcefiles import sources

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SQL = re.compile(
    r"\bselect\s+(distinct\s*)?[\w*.()%]+(\s*,\s*[\w*.()%]+)*\s+from\b|\binsert\s+(or\s+\w+\s+)?into\b|\bupdate\s+\w+\s+set\b|\bdelete\s+from\b"
    r"|\b(create|drop|alter)\s+(temp\s+)?(table|index|view|trigger)\b|^\s*pragma\b|^\s*vacuum\b"
    r"|^\s*(begin|commit|rollback|savepoint|release)\b\s*(transaction|\w+)?\s*;?\s*$|\bcollate\s+nocase\b"
    r"|\bwhere\s+\w+\s*(=|like|in)\s*|\border\s+by\s+\w|(=|\blike)\s*\?",
    re.I,
)
TYPES = re.compile(r"\b(Query|PreparedStatement|RecordSet|DatabaseField)\b|\bsqlite3_\w+")
DECLARED = re.compile(r"\bDatabase\s*[&*]?\s*(\w+)\s*[=;({,)]")
# A name bound to the database: auto &db = App()->database(); auto *db = &App()->database();
BOUND = re.compile(r"\b(\w+)\s*(?:=|\{)\s*&?\s*(?:[\w:]+(?:\(\))?\s*(?:\.|->)\s*)*database\(\)\s*[;}]")
LAMBDA_PARAMS = re.compile(r"\]\s*\(([^()]*)\)")
AUTO_PARAM = re.compile(r"\bauto\s*(?:&&|&|\*)?\s*(\w+)")
DATABASE_CALL = r"\bdatabase\(\)\s*(?:\.|->)\s*(\w+)\s*\("
# The calls on the connection that src/app/ may make besides: its life, never a statement.
CONNECTION_LIFE = frozenset({"setDatabaseFile", "databaseFile", "connect", "keepToThisThread", "close", "errorMessage"})
# The folders read, each with the Database methods it may call.
CHECKED = (("controls", frozenset()), ("windows", frozenset()), ("app", CONNECTION_LIFE))
# What may stand between two literals that make one text: blanks, +, parentheses, the wrappers of a
# literal, and names (read as a word of the text).
GAP = re.compile(r"[\s+()\w:.>-]{0,200}")
# A name joined by + after a literal (the closing parenthesis of its wrapper between).
TRAILING_NAME = re.compile(r"\s*\)?\s*\+\s*[A-Za-z_]")
WRAPPER = re.compile(r"\b(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|u8|u|L)\b")


def database_methods(src):
    """The names of Database's member functions, read from its header."""
    try:
        with open(os.path.join(src, "base", "database.h"), encoding="utf-8", errors="replace") as f:
            header = f.read()
    except OSError:
        return set()
    m = re.search(r"^class Database\b.*?^};", header, re.M | re.S)
    if not m:
        return set()
    return set(re.findall(r"\b([a-z]\w*)\s*\(", strip_comments(m.group(0))))


def joined_literals(code):
    """Each run of literals that forms one text, with its position: adjacent literals, or literals
    joined by + with names between (a name counts as a word), and a name joined after the last one
    by + (" order by " + column)."""
    runs = []
    current, start, end = None, 0, 0

    def finish():
        followed = TRAILING_NAME.match(code, end)
        runs.append((start, current + (" x" if followed else "")))

    for m in LITERAL.finditer(code):
        gap = code[end:m.start()]
        if current is not None and GAP.fullmatch(gap):
            names = WRAPPER.sub("", gap)
            current += (" x " if re.search(r"\w", names) else "") + m.group(1)
        else:
            if current is not None:
                finish()
            current, start = m.group(1), m.start()
        end = m.end()
    if current is not None:
        finish()
    return runs


def strip_comments(text):
    # Keeps the line count: a comment becomes as many newlines as it held.
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def findings(path, text, methods=frozenset(), allowed=frozenset()):
    code = strip_comments(text)
    found = []

    for start, literal in joined_literals(code):
        if SQL.search(literal):
            found.append((code.count("\n", 0, start) + 1, f'SQL text "{literal[:60]}"'))
    without_literals = LITERAL.sub(lambda m: '""', code)

    def line_of(pos):
        return without_literals.count("\n", 0, pos) + 1

    for m in TYPES.finditer(without_literals):
        found.append((line_of(m.start()), f"uses {m.group(0)}"))
    names = {m.group(1) for m in DECLARED.finditer(without_literals)}
    names |= {m.group(1) for m in BOUND.finditer(without_literals)}
    calls = [DATABASE_CALL] + [rf"\b{re.escape(n)}\s*(?:\.|->)\s*(\w+)\s*\(" for n in sorted(names)]
    # A generic lambda's parameter may be the database: a call of one of its methods through it counts.
    params = {p.group(1) for m in LAMBDA_PARAMS.finditer(without_literals) for p in AUTO_PARAM.finditer(m.group(1))}
    if methods:
        alternatives = "|".join(sorted(methods))
        calls += [rf"\b{re.escape(n)}\s*(?:\.|->)\s*({alternatives})\s*\(" for n in sorted(params - names)]
    for pattern in calls:
        for m in re.finditer(pattern, without_literals):
            if m.group(1) not in allowed:
                found.append((line_of(m.start()), f"calls the database: {m.group(0)}"))
    return sorted(set(found))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    methods = database_methods(src)
    if not methods:
        print(f"Database's methods were not found in {os.path.join(src, 'base', 'database.h')}")
        return 1
    count = 0
    for folder, allowed in CHECKED:
        for rel, text in sources(src, folder):
            for line, what in findings(rel, text, methods, allowed):
                print(f"src/{rel}:{line}: {what}")
                count += 1
    print(f"{count} uses of the database in the controls, the windows and the application")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
