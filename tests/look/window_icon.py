#!/usr/bin/env python3
"""The game run from its build folder gives its X11 window the plain games icon that its name stands for
(_NET_WM_ICON, which window managers and task bars draw), although nothing is installed: the icon is read
from the one file it names. The window is shown first and the icon follows the first frame. Run with an
X display (under_xvfb.py); the picture is compared with the file's own pixels.

  window_icon.py --game BUILD/app/ayatile --icon FILE"""

import argparse
import os
import subprocess
import sys
import tempfile

TIMEOUT = 10.0


def visible_window(game, env):
    """The game's first visible window, waited for by xdotool's own search, which polls the server for it
    (--sync) until the limit."""
    found = subprocess.run(["timeout", str(TIMEOUT), "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                            str(game.pid)], env=env, capture_output=True, text=True).stdout.split()
    if not found:
        if game.poll() is not None:
            sys.exit(f"window_icon: the game ended: {game.stderr.read().decode()}")
        sys.exit(f"window_icon: the game showed no window within {TIMEOUT} s")
    return found[0]


def icons_of(window, env):
    """{(width, height): RGBA bytes} from the window's _NET_WM_ICON. The game sets it once its first frame
    is drawn, so xprop watches the window (-spy prints the property now and at each change) and the first
    value it prints is taken; none within the limit is a failure."""
    spy = subprocess.Popen(["timeout", str(TIMEOUT), "stdbuf", "-oL", "xprop", "-id", window, "-notype", "-f",
                            "_NET_WM_ICON", "32c", "-spy", "_NET_WM_ICON"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        out = next((line.decode() for line in spy.stdout if b"=" in line), None)
    finally:
        spy.kill()
        spy.wait()
    if out is None:
        sys.exit(f"window_icon: the window has no _NET_WM_ICON {TIMEOUT} s after it was shown")
    values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        argb = values[2:2 + width * height]
        icons[(width, height)] = bytes(c for p in argb for c in ((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24))
        values = values[2 + width * height:]
    return icons


def same_picture(seen, expected):
    """Equal up to the rounding that premultiplied alpha gives a nearly transparent pixel's colour."""
    if len(seen) != len(expected):
        return False
    for i in range(0, len(seen), 4):
        alpha = expected[i + 3]
        if seen[i + 3] != alpha or any(abs(seen[i + c] - expected[i + c]) * alpha > 255 for c in range(3)):
            return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--icon", required=True)
    args = parser.parse_args()
    for tool in ("xdotool", "xprop", "convert", "stdbuf", "timeout"):
        if subprocess.run(["which", tool], capture_output=True).returncode != 0:
            sys.exit(f"window_icon: {tool} is not installed (packages xdotool, x11-utils, imagemagick)")
    if not os.path.exists(args.icon):
        sys.exit(f"window_icon: no {args.icon} (package adwaita-icon-theme)")
    expected = subprocess.run(["convert", args.icon, "-depth", "8", "rgba:-"], check=True,
                              capture_output=True).stdout
    size = int(round((len(expected) // 4) ** 0.5))

    # A session bus the toolkit may start through X11 keeps files in the runtime folder to the end.
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as runtime:
        os.chmod(runtime, 0o700)
        no_data = os.path.join(runtime, "no-data")
        os.mkdir(no_data)
        env = {key: value for key, value in os.environ.items()
               if key not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_DATA_DIRS")}
        # No data folder holds the game's icon name: only the file beside the build is there to find.
        env.update(XDG_RUNTIME_DIR=runtime, XDG_DATA_DIRS=no_data, NO_AT_BRIDGE="1")
        game = subprocess.Popen([args.game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            icons = icons_of(visible_window(game, env), env)
        finally:
            game.terminate()
            game.wait()
    if (size, size) not in icons:
        sys.exit(f"window_icon: _NET_WM_ICON holds sizes {sorted(icons)}, not {size} x {size}")
    if not same_picture(icons[(size, size)], expected):
        sys.exit(f"window_icon: the window's {size} x {size} icon is not {args.icon}")
    print(f"window_icon: _NET_WM_ICON holds {args.icon} ({size} x {size})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
