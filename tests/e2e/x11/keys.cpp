// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// x11_keys: the X11 end-to-end tests' keyboard. It presses and releases each
// key it is given, by its X key name (F2, Return, Tab, Alt_L, ...), in order,
// through the XTest extension, as a real keyboard's keys reach the game: one
// press and one release of the key's own keycode, and nothing else. It waits
// until the X server has taken each event before the next.
//
// Usage: x11_keys KEY...   (on the display that DISPLAY names)
// Exit codes: 0 sent, 1 no display or no XTest, 2 a key that the keyboard
// map cannot type without a modifier, or an unknown key name.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s KEY...\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_keys: cannot open the display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "x11_keys: the X server has no XTest extension\n");
        return 1;
    }

    // Every name is checked before any key goes out, so that a bad name sends nothing.
    std::vector<KeyCode> codes;
    for (int i = 1; i < argc; ++i) {
        const KeySym sym = XStringToKeysym(argv[i]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "x11_keys: no key is called %s on this keyboard\n", argv[i]);
            return 2;
        }
        // A key found only at a shifted level would need a modifier as well.
        if (XkbKeycodeToKeysym(display, code, 0, 0) != sym) {
            std::fprintf(stderr, "x11_keys: %s needs a modifier on this keyboard\n", argv[i]);
            return 2;
        }
        codes.push_back(code);
    }
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XSync(display, False);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
