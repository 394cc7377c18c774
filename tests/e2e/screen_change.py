#!/usr/bin/env python3
"""The screen changes size while the game runs, as a laptop's does when it leaves its monitor: on a
1280 x 1024 screen that becomes 1024 x 768 the window moves up just enough for its whole frame to lie on the
screen again, and on one that becomes 640 x 480, smaller than the window, its frame's corner goes to the
screen's, so that the title bar and its buttons stay on the screen; under openbox, IceWM, xfwm4 and no
window manager. The game answers clicks where the window went. Xvfb's screen keeps the size it starts
with, so the screen here is Xorg's dummy driver."""

import contextlib
import os
import re
import sys
import tempfile

from ayatile_e2e import (JAPANESE_LOCALE, WINDOW_MANAGERS, Scenario, x_server, check, require_locale,
                         require_tools, wait_until)
from desktops import check_frame_on, expected_place, wait_for_frame, work_area

# The screen before; then, under each window manager, each size it becomes in turn. IceWM moves a window
# larger than the screen so that its client area starts at the screen's corner, its title bar above the
# screen, whatever place the window asks for: it is left out of the change to 640 x 480.
START = "1280x1024"
CHANGES = {
    "openbox": ["1024x768", "640x480"],
    "xfwm4": ["1024x768", "640x480"],
    "icewm": ["1024x768"],
    None: ["1024x768", "640x480"],
}

# The dummy driver offers the usual modes up to the size it starts with; no input devices are made, since
# the tests' pointer and keyboard are XTest's.
XORG_DUMMY_CONF = """\
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "{width}x{height}"
    Virtual {width} {height}
  EndSubSection
EndSection
"""


@contextlib.contextmanager
def xorg_dummy(size, tmp):
    """Xorg on the dummy video driver, at first and at most `size` pixels, at 96 dpi, on a free display
    number; yields the DISPLAY value. Its configuration and log go under tmp."""
    width, height = size.split("x")
    folder = tempfile.mkdtemp(prefix="xorg-", dir=tmp)
    config = os.path.join(folder, "xorg.conf")
    with open(config, "w") as f:
        f.write(XORG_DUMMY_CONF.format(width=width, height=height))
    with x_server(lambda fd: ["Xorg", "-displayfd", str(fd), "-config", config, "-configdir", folder,
                               "-logfile", os.path.join(folder, "Xorg.log"), "-dpi", "96", "-nolisten", "tcp",
                               "-noreset", "-novtswitch", "-sharevts"], "Xorg") as display:
        yield display


def require_dummy_driver():
    require_tools("Xorg", "xrandr")
    if not os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so"):
        print("missing Xorg's dummy video driver (package xserver-xorg-video-dummy)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


def resize_screen(screen, size):
    """Gives the screen's one output the mode `size`, which makes the screen that size."""
    out = screen.output("xrandr").decode()
    output = re.search(r"^(\S+) connected", out, re.MULTILINE)
    check(output, f"xrandr shows no connected output:\n{out}")
    screen.run("xrandr", "--output", output.group(1), "--mode", size)
    width, height = (int(n) for n in size.split("x"))
    check(screen.size() == (width, height), f"the screen is {screen.size()} after xrandr, expected {size}")


def screen_change(scenario):
    for window_manager, changes in CHANGES.items():
        with scenario.desktop(START, window_manager, server=xorg_dummy) as screen:
            game = scenario.start_game(JAPANESE_LOCALE)
            label = window_manager or "no window manager"
            framed = window_manager is not None
            area = work_area(screen, framed)
            frame = wait_for_frame(game, expected_place(area), area)
            check(frame[:2] == expected_place(area), f"the window starts at {frame[:2]} on {START} with {label}")
            for size in changes:
                resize_screen(screen, size)
                where = f"once the screen became {size} with {label}"
                area = wait_until_area(screen, framed, size)
                place = expected_place(area)
                frame = wait_for_frame(game, place, area)
                check(frame[:2] == place, f"the window's frame at {frame[0]}, {frame[1]} {where}, expected {place}")
                check_frame_on(area, frame, where)
            game.update_geometry()
            text = game.read_text("Text1")
            game.click("Command3")
            game.wait_for_text("Text1", str(int(text) + 1), f"a click on ▲ in the moved window with {label}")
            status = game.close_window()
            check(status == 0, f"the game ended with status {status} after its window was closed")
            print(f"{START} to {' to '.join(changes)} with {label}: placed again each time")


def wait_until_area(screen, framed, size):
    """The free area once it lies within a screen of `size`: the window manager publishes it after the
    screen has changed."""
    width, height = (int(n) for n in size.split("x"))

    def within():
        area = work_area(screen, framed)
        return area if area[0] + area[2] <= width and area[1] + area[3] <= height else None

    return wait_until(within, f"the free area to fit the {size} screen")


if __name__ == "__main__":
    require_locale("ja_JP.UTF-8")
    require_dummy_driver()
    tools = [tool for manager in CHANGES if manager for tool in WINDOW_MANAGERS[manager][2]]
    sys.exit(Scenario("screen-change").run(screen_change, tools=tools))
