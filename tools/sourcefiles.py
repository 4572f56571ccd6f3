"""The sources the checks under tools/ read: every .h and .cpp file under a folder of src/."""

import os


def sources(src, folder=""):
    """(path from src/, text) of each .h and .cpp file under src/folder, in name order. Only sources
    are read (the include check refuses any other file under src/); a link to nothing, such as an
    editor's lock, is read by no compiler either."""
    for root, _, names in sorted(os.walk(os.path.join(src, folder))):
        for name in sorted(names):
            path = os.path.join(root, name)
            if not name.endswith((".h", ".cpp")) or not os.path.exists(path):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            yield os.path.relpath(path, src).replace(os.sep, "/"), text
