#!/usr/bin/env python3
"""Checks that long work runs one way: through the helper in src/base/workapart.h and .cpp.

Every .h and .cpp file under src/ is read, comments and string literals left out. Outside the
helper, reported are a thread started (std::thread, std::jthread, std::async, QThread but its
currentThread() and currentThreadId(), QThreadPool, QRunnable, QtConcurrent, pthread_create) and
the event loop turned (processEvents, sendPostedEvents, QEventLoop, a call of exec()). The helper
holds back the deletion of the windows closed in its turns and refuses a turn inside an SQLite
callback or off the windows' thread; a thread or a turn of another's would keep none of that.

Two loops run elsewhere, by exec(): the application's own, in src/app/main.cpp, and the modal
dialogs of the prompts service, in src/controls/prompts.cpp, which wait for the user's answer.

The build runs this check before it compiles a library (CMakeLists.txt), with --quiet: nothing is
printed when nothing was found. The exit status is 1 when anything was found.

Usage: tools/check_long_work.py [--quiet] [SRC_DIR]   (default: src/ beside tools/)
"""

import os
import re
import sys

from sourcefiles import sources

# The helper: every thread and every turn of the event loop goes through it.
HELPER = {"base/workapart.h", "base/workapart.cpp"}
# Where exec() runs a loop of its own: the application's, and the prompts service's modal dialogs.
EXEC_ALLOWED = {"app/main.cpp", "controls/prompts.cpp"}

# Comments and literals (string and character), in one pass so that each hides the other.
HIDDEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
INCLUDE_LINE = re.compile(r"^\s*#\s*include\b[^\n]*", re.M)

THREAD = re.compile(
    r"\bstd\s*::\s*(?:thread|jthread|async)\b"
    r"|\bQThread\s*::\s*create\b|\bQThread\b(?!\s*::\s*create\b)(?!\s*::\s*(?:currentThread|currentThreadId)\b)"
    r"|\bQThreadPool\b|\bQRunnable\b|\bQtConcurrent\b|\bpthread_create\b"
)
TURN = re.compile(r"\b(?:processEvents|sendPostedEvents|QEventLoop)\b")
EXEC = re.compile(r"(?:\.|->|::)\s*exec\s*\(")


def blanked(text):
    """The text with its comments, literals and include lines blanked, lines kept where they were."""
    keep_lines = lambda m: re.sub(r"[^\n]", " ", m.group(0))
    return INCLUDE_LINE.sub(keep_lines, HIDDEN.sub(keep_lines, text))


def findings(path, text):
    """(line, what) for each thread started and each turn of the event loop in one file."""
    if path in HELPER:
        return []
    code = blanked(text)
    found = []

    def line_of(pos):
        return code.count("\n", 0, pos) + 1

    for m in THREAD.finditer(code):
        found.append((line_of(m.start()), f"starts a thread ({m.group(0)}): long work runs through runApart "
                      "(base/workapart.h)"))
    for m in TURN.finditer(code):
        found.append((line_of(m.start()), f"turns the event loop ({m.group(0)}): turn it through "
                      "WorkApart::turnEventLoop (base/workapart.h)"))
    if path not in EXEC_ALLOWED:
        for m in EXEC.finditer(code):
            found.append((line_of(m.start()), "runs an event loop (exec()): only the application's (app/main.cpp) "
                          "and the prompts service's modal dialogs (controls/prompts.cpp) do"))
    return sorted(set(found))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    quiet = "--quiet" in args
    if quiet:
        args.remove("--quiet")
    src = args[0] if args else os.path.join(here, "..", "src")
    count = 0
    for rel, text in sources(src):
        for line, what in findings(rel, text):
            print(f"src/{rel}:{line}: {what}")
            count += 1
    if count or not quiet:
        print(f"{count} threads started or turns of the event loop outside base/workapart")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
