#!/usr/bin/python3
"""Reads the game's windows through AT-SPI, as a screen reader reads them.

  accessibility_tree.py tree TITLE    prints the tree of the window titled TITLE
  accessibility_tree.py focus TITLE   prints the nodes of that window that have the focus

A node is one line, indented two spaces a level: its role, its name in
quotes, then its value (a progress bar's current value with its range) or
its text, and the states a player would be told of.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT_S = 10


def has_state(node, state):
    return node.get_state_set().contains(state)


def find_window(title):
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            for j in range(app.get_child_count() if app else 0):
                window = app.get_child_at_index(j)
                if window and window.get_name() == title and has_state(window, Atspi.StateType.SHOWING):
                    return window
        time.sleep(0.1)
    sys.exit(f"no window titled {title!r} in the accessibility tree within {TIMEOUT_S}s")


def describe(node):
    line = f'{node.get_role_name()} "{node.get_name()}"'
    interfaces = node.get_interfaces()
    if "Value" in interfaces:
        line += (f" value={node.get_current_value():g}"
                 f" [{node.get_minimum_value():g}..{node.get_maximum_value():g}]")
    elif "Text" in interfaces and node.get_character_count() > 0:
        content = node.get_text(0, node.get_character_count())
        line += " text=" + repr(content).replace("\\n", " | ")
    states = []
    if not has_state(node, Atspi.StateType.ENABLED):
        states.append("disabled")
    if not has_state(node, Atspi.StateType.VISIBLE):
        states.append("hidden")
    if has_state(node, Atspi.StateType.FOCUSED):
        states.append("focused")
    if states:
        line += " (" + ", ".join(states) + ")"
    return line


def walk(node, depth=0):
    yield depth, node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    command, title = sys.argv[1], sys.argv[2]
    window = find_window(title)
    if command == "tree":
        for depth, node in walk(window):
            print("  " * depth + describe(node))
    elif command == "focus":
        focused = [node for _, node in walk(window) if has_state(node, Atspi.StateType.FOCUSED)]
        for node in focused:
            print(describe(node))
    else:
        sys.exit(f"unknown command {command!r}")


if __name__ == "__main__":
    main()
