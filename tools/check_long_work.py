#!/usr/bin/env python3
"""Checks that long work runs one way: through the helper in src/base/workapart.h and .cpp.

Every .h and .cpp file under src/ is read, comments and string literals left out. Outside the
helper, reported are:
- a thread started: std::thread, std::jthread, std::async (also through a namespace alias of std,
  bare where `using namespace std` or `using std::thread` is in effect, in the file or a header it
  includes, and a bare async() call, which argument-dependent lookup finds in std), a parallel
  algorithm's execution policy (std::execution::par, par_unseq), QThread but its currentThread(),
  currentThreadId() and a pointer or reference to one, QThreadPool, QRunnable, QtConcurrent,
  pthread_create, C11's thrd_create;
- the event loop turned: processEvents, sendPostedEvents, QEventLoop, QGuiApplication::sync, exec
  (a call, a pointer to it or an override: QDialog's, QMenu's, QDrag's, the application's), the
  static functions of Qt's dialogs that run one of their own until the user answers (QMessageBox::warning,
  QFileDialog::getOpenFileName, QInputDialog::getText, QColorDialog::getColor,
  QFontDialog::getFont and the like, also through an alias or a subclass of the class, and by the
  bare name, or through this, in a member of a subclass, which inherits them: in the class body or
  out of line), and a
  QProgressDialog, whose setValue turns the loop whenever the dialog is modal, which a call on any
  pointer to it can make it;
- a connection of its own opened on the log to write it (Database::connect(), also by a pointer to
  it, &Database::connect, and runOnOwnConnection): where work on the file runs is decided in one
  place, data/common/workonfile, which alone opens one (read-only connections, which reports, free
  queries and the flight list open through data/common/readconnection, are not counted);
- a database opened by SQLite's own call (sqlite3_open, sqlite3_open_v2, sqlite3_open16) anywhere
  but in base/, where the Database opens the log: elsewhere only an in-memory database, whose name
  the call gives as the literal ":memory:", which is no file.
The helper holds back the deletion of the windows closed in its turns and refuses a turn inside an
SQLite callback or off the windows' thread; a thread or a turn of another's would keep none of that.

Two loops run elsewhere, by exec(): the application's own, in src/app/main.cpp, and the modal
dialogs of the prompts service, in src/controls/prompts.cpp, which wait for the user's answer; Qt's
dialogs are used there only. The application connects the windows' own connection (src/app/), and
the Database (src/base/database.*) is where connect() is defined.

The build runs this check before it compiles a library (CMakeLists.txt), with --quiet: nothing is
printed when nothing was found. The exit status is 1 when anything was found.

Usage: tools/check_long_work.py [--quiet] [SRC_DIR]   (default: src/ beside tools/)
"""

import functools
import os
import posixpath
import re
import sys

from sourcefiles import sources

# The helper: every thread and every turn of the event loop goes through it.
HELPER = {"base/workapart.h", "base/workapart.cpp"}
# Where exec() runs a loop of its own: the application's, and the prompts service's modal dialogs.
EXEC_ALLOWED = {"app/main.cpp", "controls/prompts.cpp"}
# Where Qt's dialogs are shown: the prompts service.
DIALOGS_ALLOWED = {"controls/prompts.cpp"}
# Where a connection that writes the log is opened: the windows' own (by the application), the
# Database itself, and the one place that decides where work on the file runs.
WORK_ON_FILE = "data/common/workonfile.cpp"
CONNECT_ALLOWED_IN = ("app/", "base/database.")

# Comments and literals (string and character), in one pass so that each hides the other.
HIDDEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
INCLUDE_LINE = re.compile(r"^\s*#\s*include\b[^\n]*", re.M)
INCLUDED = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)

STD_THREADS = r"(?:thread|jthread|async)"
THREADS = [re.compile(p) for p in (
    r"\bQThread\s*::\s*create\b|\bQThread\b(?!\s*::\s*create\b)(?!\s*::\s*(?:currentThread|currentThreadId)\b)(?!\s*[*&])",
    r"\bQThreadPool\b", r"\bQRunnable\b", r"\bQtConcurrent\b", r"\bpthread_create\b", r"\bthrd_create\b",
    r"\bexecution\s*::\s*par(?:_unseq)?\b",
    # async() found by argument-dependent lookup (its std::launch argument), unqualified.
    r"(?<![\w.:>])\basync\s*\(",
)]
# A bare std thread where std is in scope: an object declared (thread t), made with arguments
# (thread(f), new thread, make_unique<thread>), never a member called thread() nor a name.
BARE_THREADS = [re.compile(p) for p in (
    r"(?<![\w.:>])\b(?:thread|jthread)\b(?=\s*[A-Za-z_]|\s*[({]\s*[^\s)}])",
    r"(?:\bnew\s+|<\s*)\b(?:thread|jthread)\b",
)]
# QGuiApplication::sync() turns the loop on both sides of its sync with the window system.
TURN = re.compile(r"\b(?:processEvents|sendPostedEvents|QEventLoop)\b"
                  r"|\b(?:QGuiApplication|QApplication|qApp)\s*(?:::|->)\s*sync\b")
EXEC = re.compile(r"\bexec\b")
DIALOGS = ["QMessageBox", "QFileDialog", "QInputDialog", "QColorDialog", "QFontDialog"]
# The static functions of those dialogs that run a loop of their own until the user answers.
DIALOG_LOOPS = (r"(?:information|question|warning|critical|about|aboutQt|getOpenFileNames?|getSaveFileName"
                r"|getExistingDirectory|getOpenFileUrls?|getSaveFileUrl|getExistingDirectoryUrl|saveFileContent"
                r"|getText|getMultiLineText|getInt|getDouble|getItem|getColor|getFont)")
# One of them called by its bare name, which in a member of a subclass names the inherited one.
BARE_DIALOG_LOOP = re.compile(rf"\b({DIALOG_LOOPS})\s*\(")
# What stands before a name: an object's ->, a word, or a sign.
BEFORE_NAME = re.compile(r"(\w+\s*->|\w+|::|&&|\S)\s*\Z")
# Signs after which a name is no call of the bare name: a scope's or an object's, or a declarator's.
NOT_BARE_AFTER = {"::", ".", "*", "&", ">", "~"}
# The words after which a name followed by ( is called; after any other word it is declared (a local
# QString question(text), a member's own declaration).
CALL_AFTER = {"return", "co_return", "co_await", "co_yield", "throw", "else", "do", "and", "or", "not"}
# What may stand between a function's parameters and its body: qualifiers, a trailing return type,
# a constructor's initializers.
FUNCTION_HEAD = re.compile(r"\s*(?:(\w+)|(->|::|&&|[&*<>,:({]))")
PROGRESS_DIALOG = re.compile(r"\bQProgressDialog\b")
# A call of Database::connect() (of any object, as connect() with no argument is no Qt signal's) or a
# pointer to it.
OWN_CONNECTION = re.compile(r"\brunOnOwnConnection\b|\bconnect\s*\(\s*\)|\bDatabase\s*::\s*connect\b(?!\s*\()")
# SQLite's own openings of a database, allowed in base/ only; and the first argument that names an
# in-memory database, read from the text (the code has its literals blanked, in place).
RAW_OPEN = re.compile(r"\bsqlite3_open(?:_v2|16)?\b")
RAW_OPEN_ALLOWED_IN = "base/"
IN_MEMORY = re.compile(r'\s*\(\s*u?":memory:"\s*,')


def blanked(text):
    """The text with its comments, literals and include lines blanked, lines kept where they were."""
    keep_lines = lambda m: re.sub(r"[^\n]", " ", m.group(0))
    return INCLUDE_LINE.sub(keep_lines, HIDDEN.sub(keep_lines, text))


def names_for(codes, patterns_of, start):
    """The names in start, with every name that an alias or a subclass in codes makes of one of them,
    and so on; patterns_of gives the patterns of those, each capturing the new name, for the names
    so far as one alternation."""
    names = set(start)
    while True:
        alt = "|".join(sorted(map(re.escape, names)))
        found = {m.group(1) for code in codes for p in patterns_of(alt) for m in re.finditer(p, code)}
        if found <= names:
            return names
        names |= found


def std_names(codes):
    """std and every namespace alias of it (namespace s = std;)."""
    return names_for(codes, lambda alt: [rf"\bnamespace\s+(\w+)\s*=\s*(?:::\s*)?(?:{alt})\s*;"], {"std"})


def subclass_of(alt):
    """The pattern of a class or struct derived from one of the names in alt, capturing its name."""
    return rf"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:[^{{;]*\b(?:{alt})\b"


def dialog_names(codes):
    """Qt's dialog classes, with every alias (using, typedef) and subclass of them."""
    return names_for(
        codes,
        lambda alt: [rf"\busing\s+(\w+)\s*=\s*(?:::\s*)?(?:{alt})\s*;", rf"\btypedef\s+(?:{alt})\s+(\w+)\s*;",
                     subclass_of(alt)],
        DIALOGS,
    )


def block_end(code, start):
    """The position past the bracket that closes the one at start (the end of code if none does)."""
    opening = code[start]
    closing = {"{": "}", "(": ")"}[opening]
    depth = 0
    for m in re.compile(re.escape(opening) + "|" + re.escape(closing)).finditer(code, start):
        depth += 1 if m.group(0) == opening else -1
        if depth == 0:
            return m.end()
    return len(code)


def body_start(code, pos):
    """Where the body of a function starts whose parameters close just before pos, past its
    qualifiers, trailing return type and initializers; None where no body follows (a call, a
    declaration)."""
    after_word = initializers = False
    while m := FUNCTION_HEAD.match(code, pos):
        word, sign = m.groups()
        pos = m.end()
        if sign == "{" and not (initializers and after_word):
            return pos - 1
        if sign in ("(", "{"):
            pos = block_end(code, pos - 1)
        initializers |= sign == ":"
        after_word = word is not None
    return None


def inherited_dialog_loops(code, subclasses):
    """(position, call, class) for each call, by its bare name or through this, of a static function
    of Qt's dialogs that runs a loop, in a member of a class in subclasses (which inherits it): in the
    class's body, nested classes and lambdas there included, or in a member defined out of line."""
    alt = "|".join(sorted(map(re.escape, subclasses)))
    bodies = []
    for m in re.finditer(rf"\b(?:class|struct)\s+({alt})\s*(?:final\s*)?:[^{{;]*\{{", code):
        bodies.append((m.group(1), m.end() - 1))
    for m in re.finditer(rf"\b({alt})\s*::\s*(?:\w+\s*::\s*)*~?\w+\s*\(", code):
        start = body_start(code, block_end(code, m.end() - 1))
        if start is not None:
            bodies.append((m.group(1), start))
    found = []
    for subclass, start in bodies:
        for m in BARE_DIALOG_LOOP.finditer(code, start, block_end(code, start)):
            before = BEFORE_NAME.search(code, max(0, m.start() - 100), m.start())
            token = re.sub(r"\s+", "", before.group(1)) if before else ";"
            if token == "this->":
                found.append((m.start(), token + m.group(1), subclass))
            elif token.endswith("->"):
                continue
            elif token in CALL_AFTER if re.match(r"\w", token) else token not in NOT_BARE_AFTER:
                found.append((m.start(), m.group(1), subclass))
    return found


def included(path, text, paths):
    """The files under src/ that path includes: named from src/, or beside it."""
    found = []
    for m in INCLUDED.finditer(text):
        name = m.group(1) or m.group(2)
        for candidate in (posixpath.normpath(posixpath.join(posixpath.dirname(path), name)), posixpath.normpath(name)):
            if candidate in paths:
                found.append(candidate)
                break
    return found


def std_in_scope(texts, codes, stds):
    """The files in which a bare thread names std's: those where using namespace std (or using
    std::thread) is in effect, in the file itself or in a header it includes, directly or not."""
    alt = "|".join(sorted(map(re.escape, stds)))
    using = re.compile(rf"\busing\s+namespace\s+(?:::\s*)?(?:{alt})\s*;|\busing\s+(?:::\s*)?(?:{alt})\s*::\s*j?thread\s*;")
    has = {path for path, code in codes.items() if using.search(code)}
    includes = {path: included(path, text, texts) for path, text in texts.items()}
    in_scope = set()
    for path in texts:
        seen, todo = set(), [path]
        while todo:
            here = todo.pop()
            if here in seen:
                continue
            seen.add(here)
            todo.extend(includes[here])
        if seen & has:
            in_scope.add(path)
    return in_scope


class Tree:
    """What the findings in one file depend on elsewhere under src/: the aliases of std and of Qt's
    dialogs, and the files where std is in scope."""

    def __init__(self, texts):
        self.texts = texts
        self.codes = {path: blanked(text) for path, text in texts.items()}
        self.stds = std_names(self.codes.values())
        self.std_scope = std_in_scope(texts, self.codes, self.stds)
        std_alt = "|".join(sorted(map(re.escape, self.stds)))
        self.std_thread = re.compile(rf"(?<![\w])(?:{std_alt})\s*::\s*{STD_THREADS}\b")
        dialog_alt = "|".join(sorted(map(re.escape, dialog_names(self.codes.values()))))
        self.dialog_loop = re.compile(rf"\b(?:{dialog_alt})\s*::\s*{DIALOG_LOOPS}\b")
        self.dialog_subclasses = {m.group(1) for code in self.codes.values() for m in re.finditer(subclass_of(dialog_alt), code)}


@functools.lru_cache(maxsize=None)
def words_of(pattern):
    """The words of a pattern (its escapes such as \\b and \\s left out); every match of each pattern
    here holds one of them."""
    return re.findall(r"[A-Za-z_]{4,}", re.sub(r"\\[A-Za-z]", " ", pattern.pattern))


def findings(path, code, tree):
    """(line, what) for each thread started, each turn of the event loop and each connection of its
    own in one file."""
    if path in HELPER:
        return []
    found = []

    def line_of(pos):
        return code.count("\n", 0, pos) + 1

    def report(pattern, what, allowed=lambda m: False):
        # Python's re scans for a word slowly: a file without any of the pattern's words is passed.
        if not any(word in code for word in words_of(pattern)):
            return
        for m in pattern.finditer(code):
            if not allowed(m):
                found.append((line_of(m.start()), what(re.sub(r"\s+", "", m.group(0)))))

    thread = lambda name: f"starts a thread ({name}): long work runs through runApart (base/workapart.h)"
    report(tree.std_thread, thread)
    for pattern in THREADS:
        report(pattern, thread)
    if path in tree.std_scope:
        for pattern in BARE_THREADS:
            report(pattern, thread)
    report(TURN, lambda name: f"turns the event loop ({name}): turn it through WorkApart::turnEventLoop (base/workapart.h)")
    if path not in EXEC_ALLOWED:
        report(EXEC, lambda _: "runs an event loop (exec()): only the application's (app/main.cpp) "
               "and the prompts service's modal dialogs (controls/prompts.cpp) do")
    if path not in DIALOGS_ALLOWED:
        dialog_loop = lambda name: (f"runs a modal dialog's event loop ({name}): ask through the prompts service "
                                    "(controls/prompts.h), which alone shows Qt's dialogs")
        report(tree.dialog_loop, dialog_loop)
        if any(name in code for name in tree.dialog_subclasses):
            for pos, call, subclass in inherited_dialog_loops(code, tree.dialog_subclasses):
                found.append((line_of(pos), dialog_loop(f"{call}, which {subclass} inherits")))
        report(PROGRESS_DIALOG, lambda name: f"shows a {name}, whose setValue turns the event loop when it is modal: "
               "long work shows the wait cursor (controls/waitcursor.h) and turns the loop through base/workapart.h")
    if path != WORK_ON_FILE and not path.startswith(CONNECT_ALLOWED_IN):
        report(OWN_CONNECTION, lambda name: f"opens a connection of its own to the log ({name}): where work on the "
               "file runs is decided in one place, runOnFile (data/common/workonfile.h)")
    if not path.startswith(RAW_OPEN_ALLOWED_IN):
        text = tree.texts[path]
        report(RAW_OPEN, lambda name: f"opens a database by SQLite's own call ({name}): the Database (base/database.h) "
               "opens the log, and elsewhere only an in-memory one (\":memory:\") is opened",
               lambda m: IN_MEMORY.match(text, m.end()) is not None)
    return sorted(set(found))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    quiet = "--quiet" in args
    if quiet:
        args.remove("--quiet")
    src = args[0] if args else os.path.join(here, "..", "src")
    texts = dict(sources(src))
    tree = Tree(texts)
    count = 0
    for rel in texts:
        for line, what in findings(rel, tree.codes[rel], tree):
            print(f"src/{rel}:{line}: {what}")
            count += 1
    if count or not quiet:
        print(f"{count} threads started, turns of the event loop or connections of their own outside "
              "base/workapart and data/common/workonfile")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
