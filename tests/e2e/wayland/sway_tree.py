#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the windows of the sway session that SWAYSOCK names, from its tree.

  sway_tree.py windows      "ID TITLE" of each window shown, one a line
  sway_tree.py focused      the ID of the window with the keyboard focus
  sway_tree.py geometry ID  "X Y W H": the window's own area, in logical pixels
  sway_tree.py about ID     "APP_ID SHELL FLOATING": its application id, its
                            shell ("xdg_shell" is native Wayland) and whether
                            it floats ("floating" or "tiled")
  sway_tree.py output       "W H SCALE": the output in logical pixels, its scale

Exit codes: 0 done, 1 no such window, 2 bad usage.
"""
import json
import subprocess
import sys


def ask(kind):
    return json.loads(subprocess.run(["swaymsg", "-r", "-t", kind], check=True,
                                     capture_output=True, text=True).stdout)


def views(node):
    """The client windows in the tree, tiled and floating."""
    if node.get("type") in ("con", "floating_con") and "app_id" in node:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def find(window_id):
    for view in views(ask("get_tree")):
        if str(view["id"]) == window_id:
            return view
    sys.exit(1)


def box(x, y, w, h):
    print(x, y, w, h)


def main(args):
    if args == ["windows"]:
        for view in views(ask("get_tree")):
            if view.get("visible"):
                print(view["id"], view.get("name") or "")
    elif args == ["focused"]:
        focused = [view["id"] for view in views(ask("get_tree")) if view.get("focused")]
        if not focused:
            sys.exit(1)
        print(focused[0])
    elif len(args) == 2 and args[0] == "geometry":
        view = find(args[1])
        rect, inner = view["rect"], view["window_rect"]
        box(rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"])
    elif len(args) == 2 and args[0] == "about":
        view = find(args[1])
        print(view.get("app_id"), view.get("shell"),
              "floating" if view["type"] == "floating_con" else "tiled")
    elif args == ["output"]:
        output = ask("get_outputs")[0]
        print(output["rect"]["width"], output["rect"]["height"], output["scale"])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
