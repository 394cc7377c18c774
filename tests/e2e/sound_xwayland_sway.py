#!/usr/bin/env python3
"""A miss through XWayland under sway, the other compositor players run the game through XWayland on (see
sound_xwayland for weston's): sway on its headless back end with its XWayland, the game an X client of
it, heard through a recorded sound server (see sound_probe) as the theme's bell, once a miss, and no X
bell. sway refuses to run as root, so a test run as root runs it as nobody; the game is driven and seen
through XTest and GetImage on sway's XWayland."""

import contextlib
import getpass
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from ayatile_e2e import Failure, Game, Scenario, Shot, wait_until
from sound_probe import Recorder, check_misses_heard_as_bell, require_sound_tools, sound_server
from wayland_session import require_bank_tool

PROBLEM = 1
NOBODY = 65534  # whom sway runs as when the test runs as root


class XWaylandWindowGame(Game):
    """The game on an XWayland whose root shows nothing (it is rootless): each look at it is a grab of
    the game's own window, and each click is placed in the window, wherever sway has put it by then (it
    tiles the window after it is first mapped, and the client area keeps to the window's top left)."""

    def click_px(self, *points):
        commands = []
        for x, y in points:
            commands += ["mousemove", "--window", self.window, str(x), str(y), "mousedown", "1", "mouseup", "1"]
        self.screen.run("xdotool", *commands)

    def grab(self):
        return Shot.parse_ppm(self.screen.output("import", "-silent", "-window", self.window, "-depth", "8",
                                                 "ppm:-"))


@contextlib.contextmanager
def sway(size, tmp):
    """sway, headless, its one output `size` ("1280x1024"), with XWayland started at once; yields its
    XWayland's DISPLAY."""
    # Outside the scenario's own folder, which only its user may enter: sway's user owns this one.
    runtime = tempfile.mkdtemp(prefix="ayatile-sway-")
    as_user = []
    if os.geteuid() == 0:
        os.chown(runtime, NOBODY, NOBODY)
        as_user = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
    display_file = os.path.join(runtime, "display")
    config = os.path.join(runtime, "config")
    with open(config, "w") as f:
        f.write("xwayland force\n")
        f.write(f"output HEADLESS-1 resolution {size}\n")
        # sway's children get its XWayland's DISPLAY. Its XWayland takes clients of its own user only: the
        # test's user is let in too.
        f.write(f"exec sh -c 'xhost +si:localuser:{getpass.getuser()} >/dev/null && "
                f"printf %s \"$DISPLAY\" > {display_file}.new && mv {display_file}.new {display_file}'\n")
    env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
    log_path = os.path.join(runtime, "sway.log")
    with open(log_path, "wb") as log:
        server = subprocess.Popen([*as_user, "sway", "-c", config], env=env, stdout=log, stderr=subprocess.STDOUT,
                                  start_new_session=True)

    def log_text():
        with open(log_path, "rb") as f:
            return f.read().decode("utf-8", "replace").strip()

    def started():
        if server.poll() is not None:
            raise Failure(f"sway exited with status {server.returncode}; its output:\n{log_text()}")
        if not os.path.exists(display_file):
            return None
        with open(display_file) as f:
            display = f.read().strip()
        return display if display and subprocess.run(["xdpyinfo", "-display", display],
                                                     capture_output=True).returncode == 0 else None

    try:
        yield wait_until(started, "sway's XWayland to answer")
    except (Exception, SystemExit):
        print(f"sway output:\n{log_text()}", file=sys.stderr)
        raise
    finally:
        if server.poll() is None:
            os.killpg(server.pid, signal.SIGTERM)
            try:
                server.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(server.pid, signal.SIGKILL)
                server.wait()
        with contextlib.suppress(ProcessLookupError):
            os.killpg(server.pid, signal.SIGKILL)
        shutil.rmtree(runtime, ignore_errors=True)


def through_sway(scenario):
    givens, _ = scenario.bank[PROBLEM]
    with scenario.desktop("1280x1024", server=sway) as screen, sound_server(scenario.tmp) as server:
        record = Recorder(server, scenario.tmp)
        with record("the theme's bell played by paplay") as heard:
            server.play_bell()
        bell = heard[0]

        game = XWaylandWindowGame(screen, scenario.executable, scenario.tmp, server.client_env)
        scenario.games.append(game)
        check_misses_heard_as_bell(game, screen.display, server, record, givens, bell, "through sway's XWayland")


if __name__ == "__main__":
    scenario = Scenario("sound-xwayland-sway")
    require_sound_tools("sway", "Xwayland", "setpriv", "xdpyinfo", "xhost")
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(through_sway))
