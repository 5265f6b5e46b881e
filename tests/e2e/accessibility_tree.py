#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the game's windows through AT-SPI, as a screen reader reads them.

  accessibility_tree.py tree TITLE    prints the tree of the window titled TITLE
  accessibility_tree.py focus TITLE   prints the nodes of that window that have the focus

A node is one line, indented two spaces a level: its role (in the words of
ROLES below), its name in quotes, then its value (a progress bar's current
value with its range) or its text, and the states a player would be told of.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT_S = 10

# The roles the game's windows have, compared as AT-SPI's role values: the
# library's own wording of a role changes between releases (AT-SPI 2.56 calls
# a push button a "button"), the value does not.
ROLES = {
    Atspi.Role.DIALOG: "dialog",
    Atspi.Role.FILLER: "filler",
    Atspi.Role.FRAME: "frame",
    Atspi.Role.LABEL: "label",
    Atspi.Role.MENU_BAR: "menu bar",
    Atspi.Role.MENU_ITEM: "menu item",
    Atspi.Role.PANEL: "panel",
    Atspi.Role.PROGRESS_BAR: "progress bar",
    Atspi.Role.PUSH_BUTTON: "push button",
    Atspi.Role.TEXT: "text",
}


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
    role = node.get_role()
    line = f'{ROLES.get(role, f"role {int(role)}")} "{node.get_name()}"'
    # Through each interface by name: newer bindings give Accessible a
    # get_text() of its own that hides the Text interface's.
    interfaces = node.get_interfaces()
    if "Value" in interfaces:
        line += (f" value={Atspi.Value.get_current_value(node):g}"
                 f" [{Atspi.Value.get_minimum_value(node):g}..{Atspi.Value.get_maximum_value(node):g}]")
    elif "Text" in interfaces and Atspi.Text.get_character_count(node) > 0:
        content = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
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
