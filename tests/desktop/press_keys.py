#!/usr/bin/env python3
"""Presses keys on the X display named by $DISPLAY as a keyboard would, through the XTest
extension (libXtst, which the virtual X server brings): the pointer is put over the middle of
the screen first, so the window under it has the keyboard.

    press_keys.py KEY... [sleep=SECONDS] ...     X key names: Down, Return, Escape, ...

Exits 2 when there is no display or no XTest to press keys with.
"""

import ctypes
import sys
import time


def main(args):
    try:
        x11 = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
    except OSError as error:
        print(f"press_keys: {error}", file=sys.stderr)
        return 2
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        print("press_keys: no display", file=sys.stderr)
        return 2
    xtst.XTestFakeMotionEvent(display, -1, 640, 360, 0)
    x11.XFlush(display)
    time.sleep(0.2)
    for name in args:
        if name.startswith("sleep="):
            time.sleep(float(name[len("sleep="):]))
            continue
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if code == 0:
            print(f"press_keys: no key called {name}", file=sys.stderr)
            return 2
        # Held a little, and a pause after, so the game sees the key down and up in frames apart.
        for down in (1, 0):
            xtst.XTestFakeKeyEvent(display, code, down, 0)
            x11.XFlush(display)
            time.sleep(0.15 if down else 0.35)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
