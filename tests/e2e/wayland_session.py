"""Drives the installed game on a Wayland desktop from outside the process.

The desktop is weston with its desktop shell, nested in a private X server through weston's X11 back
end: the game talks Wayland to weston only (its environment has no DISPLAY), while the pointer and the
keyboard still come from XTest on the X server, which weston reads as its seat, and the screen is still a
grab of the X root window, which shows weston's output. Weston places a new window where it likes and
the toolkit draws the window's frame itself, so the window is found on the screen by its title banner.
"""

import contextlib
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from ayatile_e2e import (SEASONS, TIMEOUT, WINDOW_SIZE, Failure, Game, Scenario, Screen, bank_dump, centre_px, check,
                         px, rect_px, require_tools, sanitizer_options_for_xcb, wait_until, xvfb)

OUTPUT_SIZE = (1024, 800)
BACKGROUND = (0x20, 0x40, 0x60)  # weston's background, a colour the game never shows
# weston.ini beside this file; the start-up figures run weston with it too.
WESTON_INI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "weston.ini")

# The title banner Label9, the topmost control in the yellow (255, 255, 128); the palette box of that
# colour is far narrower than the banner.
BANNER_PLACE = (px(6240), px(120))
BANNER_WIDTH = px(3375)
BANNER_COLOUR = (255, 255, 128)
# The band of rules Label6 is the lowest control: its bottom row is the least height the client area needs.
DESIGN_OUTER_SIZE = WINDOW_SIZE

# The frame the toolkit draws for its windows under Wayland (its "bradient" decoration): buttons of
# 18 pixels, the close button rightmost, 8 pixels in from the frame's right edge, centred in the title
# bar, which is the part of the frame above the client area.
CLOSE_BUTTON_FROM_RIGHT = 8 + 18 // 2


def require_locale(name):
    """Exits like require_tools when the C library has no locale `name` (as "ja_JP.UTF-8")."""
    require_tools("locale")
    wanted = name.lower().replace("-", "")
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if wanted not in (entry.lower().replace("-", "") for entry in listed):
        print(f"missing locale: {name} (generate it with locale-gen)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


def require_bank_tool(scenario):
    """The scenarios choose their moves from problem 1 as `ayatile-bank dump` prints it."""
    if not scenario.args.bank_tool:
        print("no --bank-tool given: the moves are chosen from the bank it prints", file=sys.stderr)
        sys.exit(1)
    return bank_dump(scenario.args.bank_tool)


def wayland_tools():
    require_tools("weston", "weston-debug", "Xvfb", "xdotool", "import", "xwininfo")


@contextlib.contextmanager
def weston(screen, tmp):
    """Weston with its desktop shell on the X display of `screen`, in a window of OUTPUT_SIZE at the top
    left of the X screen, on a socket of its own in a private runtime directory. Yields (the environment
    a Wayland client needs, the weston output's offset on the X screen) once the shell has drawn its
    background."""
    runtime = tempfile.mkdtemp(prefix="wayland-", dir=tmp)  # mkdtemp makes it 0700, as Wayland demands
    socket = "wayland-ayatile"
    log_path = os.path.join(runtime, "weston.log")
    env = dict(screen.env, XDG_RUNTIME_DIR=runtime)
    env.pop("WAYLAND_DISPLAY", None)
    # The pixman renderer draws exactly the colours clients give it, without a GL driver in the way.
    # --debug lets weston-debug print the scene graph: the windows' titles, app ids and places.
    # Its own session, so that the shell and keyboard clients weston launches end with it.
    with open(log_path, "wb") as log:
        server = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--debug", f"--socket={socket}",
             f"--width={OUTPUT_SIZE[0]}", f"--height={OUTPUT_SIZE[1]}", f"--config={WESTON_INI}"],
            env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        def log_text():
            with open(log_path, "rb") as f:
                return f.read().decode("utf-8", "replace").strip()

        def running():
            if server.poll() is not None:
                raise Failure(f"weston exited with status {server.returncode}; its output:\n{log_text()}")
            return True

        wait_until(lambda: running() and os.path.exists(os.path.join(runtime, socket)), "weston's socket")
        window = wait_until(lambda: running() and _weston_window(screen), "weston's output window")
        info = screen.output("xwininfo", "-id", window).decode()
        offset = tuple(int(re.search(f"Absolute upper-left {axis}:\\s+(-?\\d+)", info).group(1)) for axis in "XY")
        wait_until(lambda: running() and screen.grab().at(offset[0] + OUTPUT_SIZE[0] - 1,
                                                          offset[1] + OUTPUT_SIZE[1] - 1) == BACKGROUND,
                   "the desktop shell's background")
        # Weston's X11 back end moves its pointer by the difference between one X motion and the last,
        # counted from where the X pointer entered its window: bring the pointer in from outside once,
        # so that weston's pointer is where XTest puts the X pointer.
        screen.run("xdotool", "mousemove", str(offset[0] + OUTPUT_SIZE[0] + 10), str(offset[1] + OUTPUT_SIZE[1] + 10),
                   "mousemove", str(offset[0] + OUTPUT_SIZE[0] - 2), str(offset[1] + OUTPUT_SIZE[1] - 2))
        client_env = {"XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": socket, "WESTON_LOG": log_path}
        yield client_env, offset
    finally:
        _end_group(server)


def _weston_window(screen):
    result = subprocess.run(["xdotool", "search", "--class", "^Weston Compositor$"], env=screen.env,
                            capture_output=True)
    windows = result.stdout.decode().split()
    return windows[0] if windows else None


def _end_group(process):
    """Ends a process started in a session of its own, and everything it started in that session."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)  # clients weston launched and left behind


def sanitizer_options_for_wayland(env, tmp):
    """What the game loads as a Wayland client on top of what it loads on X11 (whose allowances stand):
    libwayland-client's proxies for the display's globals, the keyboard's compose table in libxkbcommon,
    and Mesa's software driver, which libEGL_mesa loads when the toolkit probes EGL, all kept to the end
    of the process. Mesa's driver is unloaded before the leak check, so its allocations are known only by
    the libEGL_mesa frames further down: the full unwinder reaches them, the fast one stops short."""
    sanitizer_options_for_xcb(env, tmp)
    if re.search(r"(?:^|:)detect_leaks=0(?::|$)", env["ASAN_OPTIONS"]):
        return  # no leak check: neither its allowances nor the slow unwinder they need
    env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    path = re.search(r"(?:^|:)suppressions=([^:]*)", env["LSAN_OPTIONS"]).group(1)
    with open(path, "a") as f:
        f.write("leak:libwayland-client.so\nleak:libxkbcommon.so\nleak:libEGL_mesa.so\n")


class WaylandGame(Game):
    """One running game under Wayland, played through the pointer and the keyboard and read from the
    pixels: its clipboard is weston's, out of reach of X tools. What differs from a game on X11 is how it
    starts, is found, is clicked, is seen and is closed."""

    DESKTOP_VARIABLES = Game.DESKTOP_VARIABLES + (
        "QT_WAYLAND_DECORATION", "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_SHELL_INTEGRATION")

    def __init__(self, screen, executable, log_dir, wayland_env, offset, extra_env=None):
        self.screen = screen
        self.offset = offset
        self.wayland_env = wayland_env
        env = dict(screen.env, QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR=wayland_env["XDG_RUNTIME_DIR"],
                   WAYLAND_DISPLAY=wayland_env["WAYLAND_DISPLAY"], **(extra_env or {}))
        env.pop("DISPLAY", None)
        if "ASAN_OPTIONS" in env:
            sanitizer_options_for_wayland(env, log_dir)
        self._launch(executable, env, log_dir)
        self.frame, self.origin = wait_until(self._first_frame, "the game window's first frame")
        self.rest = self._rest_point()
        self.screen.run("xdotool", "mousemove", *(str(c) for c in self.rest))

    def _exited(self):
        if self.process.poll() is not None:
            self.log.flush()
            with open(self.log_path, "rb") as log:
                output = log.read().decode("utf-8", "replace").strip()
            raise Failure(f"the game exited with status {self.process.returncode}; its output:\n{output}")

    def _first_frame(self):
        """(frame, client origin) once weston shows this game's own window with its title banner drawn in
        it, else None. The banner alone is not enough: a game started right after another may find the
        banner of the window that is going."""
        self._exited()
        window = self._toplevel_or_none()
        if window is None:
            return None
        origin = self._find_banner()
        x, y, width, height = window["frame"]
        if origin is None or not (x <= origin[0] < x + width and y <= origin[1] < y + height):
            return None
        return window["frame"], origin

    def _find_banner(self):
        """The client area's top-left corner on the screen, found from the top row of the title banner."""
        shot = self.screen.grab()
        run = bytes(BANNER_COLOUR) * BANNER_WIDTH
        at = shot.rgb.find(run)
        while at >= 0 and at % 3:
            at = shot.rgb.find(run, at + 1)
        if at < 0:
            return None
        y, x = divmod(at // 3, shot.width)
        return x - BANNER_PLACE[0], y - BANNER_PLACE[1]

    def _scene_graph(self):
        env = dict(self.screen.env, XDG_RUNTIME_DIR=self.wayland_env["XDG_RUNTIME_DIR"],
                   WAYLAND_DISPLAY=self.wayland_env["WAYLAND_DISPLAY"])
        graph = subprocess.run(["weston-debug", "scene-graph"], env=env, capture_output=True, timeout=TIMEOUT)
        return graph.stdout.decode("utf-8", "replace")

    def _toplevel_or_none(self, text=None):
        text = self._scene_graph() if text is None else text
        match = re.search(rf"role xdg_toplevel, PID {self.process.pid}, surface ID \d+, top-level window '(.*)' "
                          r"of (.*), 0x[0-9a-f]+\):\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", text)
        if not match:
            return None
        title, app_id = match.group(1), match.group(2)
        x0, y0, x1, y1 = (int(g) for g in match.groups()[2:])
        left, top = self.offset
        return {"title": title, "app_id": app_id, "frame": (left + x0, top + y0, x1 - x0, y1 - y0)}

    def toplevel(self):
        """The game's window as weston's scene graph shows it: {"title", "app_id", "frame"}, the frame
        being (x, y, width, height) of the whole surface, the frame the toolkit draws included."""
        text = self._scene_graph()
        window = self._toplevel_or_none(text)
        check(window, f"weston's scene graph shows no window of the game:\n{text}")
        return window

    def _rest_point(self):
        """A corner of weston's output outside the window: weston draws the pointer into its output, so
        the pointer is moved there after each click, off the pixels the test reads. The pointer's tip
        is drawn in light grey on weston's dark blue, so the point shows where the pointer is."""
        x, y, width, height = self.frame
        left, top = self.offset
        for corner in ((left + OUTPUT_SIZE[0] - 2, top + OUTPUT_SIZE[1] - 2), (left + 1, top + 1),
                       (left + OUTPUT_SIZE[0] - 2, top + 1), (left + 1, top + OUTPUT_SIZE[1] - 2)):
            if not (x - 30 <= corner[0] < x + width + 30 and y - 30 <= corner[1] < y + height + 30):
                return corner
        raise Failure(f"the window {self.frame} leaves no corner of weston's output free")

    def close_window(self):
        """Clicks the close button of the frame the toolkit draws, which is how a player closes the window:
        weston's desktop shell has no close binding of its own (its super+k kills the client). Returns
        the game's exit status."""
        x, y, width, _ = self.frame
        title_bar = self.origin[1] - y
        self.screen.click((x + width - CLOSE_BUTTON_FROM_RIGHT, y + title_bar // 2))
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game still runs {TIMEOUT:g} s after its close button was clicked") from None

    # -- what the player does ----------------------------------------------------------------------

    def click_px(self, *points):
        """Clicks at client pixels (x, y), one after the other, then moves the pointer out of the way."""
        self.screen.click(*((self.origin[0] + x, self.origin[1] + y) for x, y in points))
        self.screen.run("xdotool", "mousemove", *(str(c) for c in self.rest))

    # -- what the player sees ----------------------------------------------------------------------

    def grab(self):
        """The client area, as large as the design's window, cut from a grab of the screen that shows
        the pointer at rest. Weston takes the X events in order, so a grab that shows what a click did
        and the pointer at rest was composed after the pointer left the place it clicked."""
        def at_rest():
            shot = self.screen.grab()
            return shot if shot.at(*self.rest) != BACKGROUND else None

        shot = wait_until(at_rest, "weston to draw the pointer at rest")
        x, y = self.origin
        return shot.crop(x, y, min(WINDOW_SIZE[0], shot.width - x), min(WINDOW_SIZE[1], shot.height - y))

def box_pixels(box, shot, inset=3):
    """The pixels of a text box inside its frame, to compare one look of the box with another."""
    x, y, w, h = rect_px(box)
    return shot.crop(x + inset, y + inset, w - 2 * inset, h - 2 * inset).rgb


def select_colour(game, value, season="spring"):
    """Presses the palette box of colour value `value` (1 to 9) and waits for the selected-colour window."""
    game.click(f"Picture2({value - 1})")
    game.wait_for_colour(centre_px("Picture2(9)"), SEASONS[season][value - 1], "the selected-colour window")


def mapped_libraries(pid):
    """The file names of the shared objects mapped into process `pid`."""
    with open(f"/proc/{pid}/maps") as f:
        return {os.path.basename(line.split()[5]) for line in f if len(line.split()) >= 6}


def loaded(pid, prefix):
    return any(name.startswith(prefix) for name in mapped_libraries(pid))


class WaylandScenario(Scenario):
    """A scenario on weston in a private X server: the game is started with start_game, and a failure
    is reported with a screenshot taken while weston still shows the window, and with weston's output."""

    def start_game(self, extra_env=None):
        game = WaylandGame(self.screen, self.executable, self.tmp, self.wayland_env, self.offset, extra_env)
        self.games.append(game)
        return game

    def run(self, body):
        wayland_tools()
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
        started = time.monotonic()
        with tempfile.TemporaryDirectory(prefix=f"ayatile-{self.name}-") as tmp:
            os.chmod(tmp, 0o700)
            self.tmp = tmp
            self.executable = self.args.game
            try:
                check(os.access(self.executable, os.X_OK), f"no game at {self.executable}")
                with xvfb() as display:
                    self.screen = Screen(display)
                    with weston(self.screen, tmp) as (self.wayland_env, self.offset):
                        try:
                            body(self)
                        except (Exception, SystemExit) as error:
                            self._report(error)
                            print_log("weston", self.wayland_env["WESTON_LOG"])
                            return 1
                        finally:
                            for game in self.games:
                                game.close()
            except Failure as error:  # weston or Xvfb did not start
                traceback.print_exception(error)
                return 1
        print(f"{self.name}: passed in {time.monotonic() - started:.1f} s")
        return 0


def print_log(what, path):
    with contextlib.suppress(OSError), open(path, "rb") as f:
        text = f.read().decode("utf-8", "replace").strip()
        if text:
            print(f"{what} output:\n{text}", file=sys.stderr)
