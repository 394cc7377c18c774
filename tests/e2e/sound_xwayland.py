#!/usr/bin/env python3
"""A miss through XWayland, as the game runs on a Wayland desktop without Qt's Wayland plugin or when
started with QT_QPA_PLATFORM=xcb: weston runs its XWayland, the game talks X11 to it, and a miss plays the
sound theme's bell through the sound server (see sound_probe), once, as it does natively under Wayland;
no X bell rings, which no compositor would turn into sound. On a plain X server a miss stays the X bell
(sound.py)."""

import os
import re
import subprocess
import sys
import tempfile

import wayland_session
from ayatile_e2e import TIMEOUT, WINDOW_SIZE, check, sanitizer_options_for_xcb, wait_until
from sound_probe import Recorder, check_misses_heard_as_bell, require_sound_tools, sound_server
from wayland_session import WaylandGame, WaylandScenario, require_bank_tool

PROBLEM = 1
XWAYLAND = "/usr/bin/Xwayland"


class XWaylandGame(WaylandGame):
    """The game as an X client of weston's XWayland: found on the screen by its banner alone (weston's
    scene graph names XWayland's process, not the game's), and framed by weston's window manager."""

    def __init__(self, screen, executable, log_dir, wayland_env, offset, display, extra_env=None):
        self.screen = screen
        self.offset = offset
        self.wayland_env = wayland_env
        env = dict(screen.env, QT_QPA_PLATFORM="xcb", DISPLAY=display, XDG_RUNTIME_DIR=log_dir, **(extra_env or {}))
        env.pop("WAYLAND_DISPLAY", None)
        if "ASAN_OPTIONS" in env:
            sanitizer_options_for_xcb(env, log_dir)
        self._launch(executable, env, log_dir)
        self.origin = wait_until(lambda: self._exited() or self._find_banner(), "the game window's first frame")
        # Room for the frame weston draws around an X window.
        self.frame = (self.origin[0] - 16, self.origin[1] - 48, WINDOW_SIZE[0] + 32, WINDOW_SIZE[1] + 64)
        self.rest = self._rest_point()
        self.xwayland_env = dict(screen.env, DISPLAY=display)
        self.screen.run("xdotool", "mousemove", *(str(c) for c in self.rest))

    def click_px(self, *points):
        """Clicks at client pixels through XTest on XWayland itself, whose root is weston's output (its top
        left at `offset` on the outer screen): a press weston hands on together with the pointer's entry
        into an X window is now and then lost on the way, and the subject here is the sound."""
        commands = []
        for x, y in points:
            at = (self.origin[0] + x - self.offset[0], self.origin[1] + y - self.offset[1])
            commands += ["mousemove", str(at[0]), str(at[1]), "mousedown", "1", "mouseup", "1"]
        subprocess.run(["xdotool", *commands], env=self.xwayland_env, check=True, capture_output=True,
                       timeout=TIMEOUT)


def xwayland_display(scenario):
    """The X display weston's XWayland listens on, from weston's log."""
    def listening():
        with open(scenario.wayland_env["WESTON_LOG"], "rb") as f:
            match = re.search(rb"xserver listening on display (:\d+)", f.read())
        return match and match.group(1).decode()
    return wait_until(listening, "weston's XWayland to listen on a display")


def through_xwayland(scenario):
    givens, _ = scenario.bank[PROBLEM]
    display = xwayland_display(scenario)
    with sound_server(scenario.tmp) as server:
        record = Recorder(server, scenario.tmp)
        with record("the theme's bell played by paplay") as heard:
            server.play_bell()
        bell = heard[0]

        game = XWaylandGame(scenario.screen, scenario.executable, scenario.tmp, scenario.wayland_env,
                            scenario.offset, display, server.client_env)
        scenario.games.append(game)
        try:
            check_misses_heard_as_bell(game, display, server, record, givens, bell, "through XWayland")
        finally:
            game.close()


def weston_with_xwayland():
    """weston.ini beside the tests with weston's XWayland turned on, in a file of its own."""
    folder = tempfile.mkdtemp(prefix="ayatile-weston-")
    path = os.path.join(folder, "weston.ini")
    with open(wayland_session.WESTON_INI) as f:
        text = f.read()
    check("[core]\n" in text, f"{wayland_session.WESTON_INI} has no [core] section")
    with open(path, "w") as f:
        f.write(text.replace("[core]\n", "[core]\nxwayland=true\n", 1))
    return folder, path


if __name__ == "__main__":
    scenario = WaylandScenario("sound-xwayland")
    require_sound_tools()
    if not os.access(XWAYLAND, os.X_OK):
        print(f"missing {XWAYLAND} (xwayland)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)
    scenario.bank = require_bank_tool(scenario)
    folder, wayland_session.WESTON_INI = weston_with_xwayland()
    try:
        status = scenario.run(through_xwayland)
    finally:
        os.remove(wayland_session.WESTON_INI)
        os.rmdir(folder)
    sys.exit(status)
