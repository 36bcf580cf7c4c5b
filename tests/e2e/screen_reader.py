#!/usr/bin/python3
"""What a screen reader gets from the running program over AT-SPI.

tree: prints the program's accessible tree, one object a line, indented by depth:
      role "name" [description] value=... text=... and, for a table, its size and
      column headers.
listen SECONDS: prints every text, caret and focus event of the program for that long,
      after a line "listening" once the listeners are registered.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "keyhaven"


def program(timeout=15.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name or "").lower() == PROGRAM:
                return app
        time.sleep(0.2)
    sys.exit("the program is not on the accessibility bus")


def describe(node):
    parts = ['%s "%s"' % (node.getRoleName(), node.name)]
    if node.description:
        parts.append("[%s]" % node.description)
    try:
        text = node.queryText()
        parts.append("text=%r" % text.getText(0, -1))
    except NotImplementedError:
        pass
    try:
        table = node.queryTable()
        headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
        parts.append("rows=%d columns=%d headers=%s" % (table.nRows, table.nColumns, "|".join(headers)))
    except NotImplementedError:
        pass
    return " ".join(parts)


def print_tree(node, depth=0):
    print("  " * depth + describe(node))
    for child in node:
        if child is not None:
            print_tree(child, depth + 1)


def listen(seconds):
    def heard(event):
        source = event.source
        print("%s %s \"%s\" %r" % (event.type, source.getRoleName(), source.name, event.any_data), flush=True)

    pyatspi.Registry.registerEventListener(
        heard, "object:text-changed", "object:text-caret-moved", "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    mode = sys.argv[1] if len(sys.argv) > 1 else "tree"
    if mode == "tree":
        for window in program():
            print_tree(window)
    elif mode == "listen":
        program()
        listen(float(sys.argv[2]))
    else:
        sys.exit(__doc__)
