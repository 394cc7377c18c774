#!/usr/bin/env python3
"""The desktops of desktops.py under xfwm4, Xfce's window manager, with its settings daemon on a session
bus of its own: the outer window, frame and title bar included, on the free area at the place the rule
gives."""

import sys

from desktops import run

if __name__ == "__main__":
    sys.exit(run("desktops-xfwm4", ("xfwm4",)))
