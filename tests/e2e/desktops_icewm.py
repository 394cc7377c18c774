#!/usr/bin/env python3
"""The desktops of desktops.py under IceWM, whose task bar takes the bottom of the screen: the outer window,
frame and title bar included, on the free area at the place the rule gives."""

import sys

from desktops import run

if __name__ == "__main__":
    sys.exit(run("desktops-icewm", ("icewm",)))
