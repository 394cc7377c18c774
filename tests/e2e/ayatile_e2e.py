"""Drives the installed game on a private X server from outside the process.

Everything here goes through the X server the way a player would: the pointer and the keyboard through
XTest (xdotool), the screen through a grab of the root window (ImageMagick's import), the text boxes
through the clipboard (select all, copy, xclip). Only the Python standard library is used.

Places are given in twips from the top-left corner of the client area, 15 twips to a pixel at 96 dpi.
"""

import argparse
import collections.abc
import contextlib
import ctypes
import ctypes.util
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

TITLE = "morvaneギャラリー　アヤタイル四季100"
WINDOW_PLACE = (94, 101)  # 1410, 1515 twips
WINDOW_SIZE = (668, 696)  # 10020 x 10440 twips; with no window manager there is no frame
TWIPS_PER_PIXEL = 15
TIMEOUT = 10.0  # seconds any single wait may take

# The game's environment for a player in a Japanese locale, and in the plain C one with UTF-8.
JAPANESE_LOCALE = {"LANG": "ja_JP.UTF-8", "LC_ALL": None, "LANGUAGE": None}
C_LOCALE = {"LANG": "C.UTF-8", "LC_ALL": None, "LANGUAGE": None}

# ---------------------------------------------------------------------------------------------------
# Colours as the screen shows them, (R, G, B).

BLANK = (192, 192, 192)
BLOCK_LINE = (192, 192, 255)
STATUS_BACK = (192, 192, 255)  # the status line Label3
SELECTED_AT_START = (192, 192, 255)

# ---------------------------------------------------------------------------------------------------
# Where the controls are, what answers them and the season palettes: all from the game's own control table,
# which the layout_dump tool built with the tests prints (its path comes as --layout-dump, or in
# AYATILE_LAYOUT_DUMP for the scripts that drive the game without a scenario). The table is read on the
# first use of any of the names below, so that a script that never aims at a control needs no dump.
#   CONTROLS: {name: (left, top, width, height)} in twips from the top-left corner of the client area
#   EVENTS: {name: ["click", "mouseDown", "type"]}, the events that answer each control
#   SEASONS: {"spring": [(R, G, B)] * 9, ...} in the game's order of seasons, keyed as the game's season
#   table keys them; SEASON_BUTTONS: {"spring": "Command5", ...}

_layout = None


def _layout_dump_path():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--layout-dump")
    known, _ = parser.parse_known_args()
    path = known.layout_dump or os.environ.get("AYATILE_LAYOUT_DUMP")
    if not path:
        raise Failure("no layout dump: pass --layout-dump <build>/tests/e2e/layout_dump "
                      "(or set AYATILE_LAYOUT_DUMP)")
    if not os.access(path, os.X_OK):
        raise Failure(f"no layout dump tool at {path}: build the target layout_dump")
    return path


def _read_layout():
    path = _layout_dump_path()
    try:
        table = json.loads(subprocess.run([path], check=True, capture_output=True, timeout=TIMEOUT).stdout)
    except (subprocess.SubprocessError, ValueError) as error:
        raise Failure(f"{path} printed no control table: {error}") from error
    if table["twips_per_pixel"] != TWIPS_PER_PIXEL:
        raise Failure(f"{path} counts {table['twips_per_pixel']} twips to a pixel, the harness {TWIPS_PER_PIXEL}")
    controls = {c["name"]: (c["left"], c["top"], c["width"], c["height"]) for c in table["controls"]}
    events = {c["name"]: list(c["events"]) for c in table["controls"]}
    seasons = table["seasons"]
    if not seasons or not controls:
        raise Failure(f"{path} lists {len(seasons)} seasons and {len(controls)} controls")
    palettes = {season["key"]: [tuple(rgb) for rgb in season["colours"]] for season in seasons}
    buttons = {}
    for season in seasons:
        # The button the season's row names must be the one button that shows its name.
        named = [c["name"] for c in table["controls"] if c["kind"] == "button" and c["caption"] == season["name"]]
        if named != [season["button"]]:
            raise Failure(f"season {season['key']} names its button {season['button']}, but the buttons with "
                          f"its caption {season['name']!r} are {named}")
        buttons[season["key"]] = season["button"]
    return {"CONTROLS": controls, "EVENTS": events, "SEASONS": palettes, "SEASON_BUTTONS": buttons}


class _FromTable(collections.abc.Mapping):
    """One of the mappings read from the control table, read on its first use."""

    def __init__(self, part):
        self._part = part

    def _table(self):
        global _layout
        if _layout is None:
            _layout = _read_layout()
        return _layout[self._part]

    def __getitem__(self, key):
        return self._table()[key]

    def __iter__(self):
        return iter(self._table())

    def __len__(self):
        return len(self._table())

    def __repr__(self):
        return repr(dict(self))


CONTROLS = _FromTable("CONTROLS")
EVENTS = _FromTable("EVENTS")
SEASONS = _FromTable("SEASONS")
SEASON_BUTTONS = _FromTable("SEASON_BUTTONS")


def events_of(name):
    """The events that answer control `name` in the game's control table."""
    check(name in EVENTS, f"the control table has no control {name}")
    return EVENTS[name]


def clickable(names):
    """Those of `names` that the control table says answer a click, in the same order."""
    return [name for name in names if "click" in events_of(name)]


def px(twips):
    return twips // TWIPS_PER_PIXEL


def rect_px(name):
    """The control's rectangle in client pixels: (x, y, width, height)."""
    left, top, width, height = CONTROLS[name]
    return px(left), px(top), px(width), px(height)


def centre_px(name):
    x, y, w, h = rect_px(name)
    return x + w // 2, y + h // 2


def status_line_px():
    """The part of the status line Label3 that shows: its top row lies under Label4."""
    x, y, w, h = rect_px("Label3")
    return x, y + 1, w, h - 1


def cell(k):
    return f"Picture1({k})"


def cell_rim_px(k):
    """A point on the margin of cell k that a shown chip leaves free: 4 px in from the left edge,
    clear of the block lines and of the one-pixel seam with the neighbour."""
    x, y, _, h = rect_px(cell(k))
    return x + 4, y + h // 2


class Failure(AssertionError):
    pass


# ---------------------------------------------------------------------------------------------------
# The screen.

class Shot:
    """One grab of the whole screen, read as 8-bit RGB."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def parse_ppm(cls, data):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not match:
            raise Failure("the screen grab is not a PPM image")
        width, height, maxval = (int(g) for g in match.groups())
        if maxval != 255:
            raise Failure(f"the screen grab has depth {maxval}, expected 8 bits")
        return cls(width, height, data[match.end():match.end() + width * height * 3])

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, x, y, w, h):
        rows = [self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3] for r in range(h)]
        return Shot(w, h, b"".join(rows))

    def write_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[r * self.width * 3:(r + 1) * self.width * 3] for r in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def describe(rgb):
    return "({}, {}, {})".format(*rgb)


# ---------------------------------------------------------------------------------------------------
# The X server and the game.

def end_process(process):
    """Ends a process this test started, if it still runs: SIGTERM, and SIGKILL when it has not gone
    within five seconds."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


@contextlib.contextmanager
def session_bus(env, tmp):
    """A private D-Bus session bus started with `env`, which the services it starts on demand (dconf, the
    accessibility bus) take for their own; yields the bus's address."""
    log_path = os.path.join(tmp, "dbus.log")
    with open(log_path, "wb") as log:
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                f"--address=unix:path={os.path.join(tmp, 'bus')}"],
                               env=env, stdout=subprocess.PIPE, stderr=log, text=True)
    try:
        address = bus.stdout.readline().strip()
        if not address:
            with open(log_path, "rb") as f:
                raise Failure(f"dbus-daemon printed no address: {f.read().decode(errors='replace').strip()}")
        yield address
    finally:
        end_process(bus)
        bus.stdout.close()


def require_tools(*tools):
    """Exits with 77 (ctest: skipped) when a tool is missing on a developer's machine; on CI a missing
    tool is a failure."""
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("missing tools: " + " ".join(missing), file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


def require_locale(name):
    """Exits like require_tools when the locale `name` ("ja_JP.UTF-8") is not installed: the game would
    run in the C locale instead and pass for the wrong reason."""
    def plain(locale):
        return locale.lower().replace("-", "")

    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if plain(name) not in (plain(locale) for locale in installed):
        print(f"missing locale: {name} (locale -a lists {' '.join(installed)})", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


@contextlib.contextmanager
def xvfb(size="1280x1024"):
    """A private X server of `size` pixels on a free display number at 96 dpi; yields the DISPLAY value."""
    with x_server(lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0", f"{size}x24", "-dpi", "96",
                               "-nolisten", "tcp", "-noreset"], "Xvfb") as display:
        yield display


@contextlib.contextmanager
def x_server(command, name):
    """Starts the X server command(fd), which writes its display number to fd; yields the DISPLAY value."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(command(write_end), pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            if not ready or server.poll() is not None:
                raise Failure(f"{name} did not report its display number")
            part = os.read(read_end, 16)
            if not part:
                raise Failure(f"{name} closed its display pipe without a number")
            number += part
        display = ":" + number.decode().strip()
        yield display
    finally:
        os.close(read_end)
        end_process(server)


# The window managers the desktops are tested under, each as a player's session starts it: its command, what
# it needs in its environment, and the programs that must be installed for it.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], {}, ("openbox",)),
    "icewm": (["icewm"], {}, ("icewm",)),
    # xfwm4 reads its settings from xfconfd (package xfconf, with xfconf-query), which it reaches through a
    # session bus of its own.
    "xfwm4": (["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
              {"NO_AT_BRIDGE": "1"}, ("dbus-run-session", "xfwm4", "xfconf-query")),
}


@contextlib.contextmanager
def run_window_manager(name, screen, tmp):
    """The window manager `name` (one of WINDOW_MANAGERS) on the screen with its packaged configuration,
    and with a home of its own under tmp so that no configuration of the machine's user is read. Yields once
    it manages the screen, which it shows by setting _NET_SUPPORTING_WM_CHECK on the root window after it
    has taken the window manager's part."""
    command, extra_env, tools = WINDOW_MANAGERS[name]
    require_tools(*tools, "xprop")
    home = tempfile.mkdtemp(prefix=f"{name}-", dir=tmp)
    env = dict(screen.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
               **extra_env)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    log_path = os.path.join(home, f"{name}.log")
    with open(log_path, "wb") as log:
        # A session of its own, so that the bus and the settings daemon it starts end with it.
        manager = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        def managing():
            if manager.poll() is not None:
                with open(log_path, "rb") as f:
                    output = f.read().decode("utf-8", "replace").strip()
                raise Failure(f"{name} exited with status {manager.returncode}; its output:\n{output}")
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=screen.env,
                                 capture_output=True).stdout.decode()
            return re.search(r"window id # 0x[0-9a-f]+", out)

        wait_until(managing, f"{name} to manage the screen")
        yield manager
    finally:
        end_group(manager)


def end_group(process):
    """Ends a process this test started in a session of its own, and what it started there: SIGTERM, and
    SIGKILL for whatever has not gone within five seconds."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            pass
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


class Screen:
    """The pointer, the keyboard and the pixels of one X display."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def run(self, *args, **kwargs):
        return subprocess.run(list(args), env=self.env, check=True, **kwargs)

    def output(self, *args):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True).stdout

    def grab(self):
        # import rings the X bell after each grab unless told to be silent; the bells are the game's alone.
        return Shot.parse_ppm(self.output("import", "-silent", "-window", "root", "-depth", "8", "ppm:-"))

    def size(self):
        """(width, height) of the screen in pixels."""
        width, height = self.output("xdotool", "getdisplaygeometry").split()
        return int(width), int(height)

    def click(self, *points):
        """Left clicks at each (x, y) of the screen in turn, in one run of xdotool. XTest events are taken
        in order, so each press lands where the pointer was moved. Neither `mousemove --sync`, which waits
        for a motion that never comes when the pointer is already there, nor `click`, which sleeps."""
        commands = []
        for x, y in points:
            commands += ["mousemove", str(x), str(y), "mousedown", "1", "mouseup", "1"]
        self.run("xdotool", *commands)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=5)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def set_clipboard(self, text):
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env, input=text.encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        # xclip takes the selection in its background child; make sure it holds it before going on.
        wait_until(lambda: self.clipboard() == text, "xclip to hold the clipboard")


_XLIB = None


def xlib():
    """libX11 through ctypes, loaded once, with the prototypes used here."""
    global _XLIB
    if _XLIB is None:
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        lib.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        _XLIB = lib
    return _XLIB


class XEvent(ctypes.Union):
    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XkbAny(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int),
                    ("device", ctypes.c_uint)]

    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("xkb", XkbAny), ("pad", ctypes.c_long * 24)]


def send_delete_window(display, window):
    """Sends WM_DELETE_WINDOW to `window` through Xlib, which xdotool cannot do."""
    x = xlib()
    connection = x.XOpenDisplay(display.encode())
    check(connection, f"cannot open display {display}")
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x.XFlush(connection)
    finally:
        x.XCloseDisplay(connection)


class BellCounter:
    """Counts the bells rung on a display, from the XkbBellNotify events that the server sends to every
    client that asks for them; the game's beep is one such bell.

    The count is read on demand: a round trip to the server first, so that every bell the server took
    before the call has been counted. A bell rung by the game before something the caller has already
    seen of it (a text read back, a pixel on the screen) has therefore been taken by the server before,
    since one client's requests are handled in order."""

    USE_CORE_KEYBOARD = 0x0100
    BELL_NOTIFY = 8
    BELL_NOTIFY_MASK = 1 << BELL_NOTIFY

    def __init__(self, display):
        self.x = xlib()
        self.connection = self.x.XOpenDisplay(display.encode())
        check(self.connection, f"cannot open display {display} to listen for bells")
        opcode, self.event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not self.x.XkbQueryExtension(self.connection, ctypes.byref(opcode), ctypes.byref(self.event_base),
                                        ctypes.byref(error_base), ctypes.byref(major), ctypes.byref(minor)):
            self.close()
            raise Failure(f"the X server on {display} has no XKEYBOARD extension: the bells cannot be counted")
        self.x.XkbSelectEvents(self.connection, self.USE_CORE_KEYBOARD, self.BELL_NOTIFY_MASK,
                               self.BELL_NOTIFY_MASK)
        self.x.XSync(self.connection, 0)
        self.bells = 0

    def count(self):
        """The bells rung since the counter was made."""
        self.x.XSync(self.connection, 0)
        event = XEvent()
        while self.x.XPending(self.connection):
            self.x.XNextEvent(self.connection, ctypes.byref(event))
            if event.type == self.event_base.value and event.xkb.xkb_type == self.BELL_NOTIFY:
                self.bells += 1
        return self.bells

    def expect(self, total, what):
        """Checks that `total` bells have been rung so far; `what` names the last thing done."""
        seen = self.count()
        check(seen == total, f"{seen} bells so far, expected {total}: {what}")

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
            self.connection = None


def wait_until(predicate, what, timeout=TIMEOUT, interval=0.02):
    """Polls predicate until it returns a true value, which it returns; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def sanitizer_options_for_xcb(env, tmp):
    """On a real X server the game loads libraries that the offscreen tests never load. libxkbcommon-x11
    hands strndup a buffer without a terminating NUL, which the strict string checks take for an overflow
    before the window exists; and libdbus, which Qt uses to reach the accessibility bus, keeps a buffer
    to the end of the process. Every other check stays as the caller set it."""
    env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    options = env.get("LSAN_OPTIONS", "")
    given = re.search(r"(?:^|:)suppressions=([^:]*)", options)
    lines = []
    if given:
        with open(given.group(1)) as f:
            lines = f.read().splitlines()
    path = os.path.join(tmp, "lsan-xcb.supp")
    with open(path, "w") as f:
        f.write("\n".join(lines + ["leak:libdbus-1.so"]) + "\n")
    options = re.sub(r"(?:^|:)suppressions=[^:]*", "", options)
    env["LSAN_OPTIONS"] = f"{options}:suppressions={path}".lstrip(":")


class Game:
    """One running game and its window."""

    def __init__(self, screen, executable, log_dir, env=None):
        """Starts the game on the screen, with the variables of `env` added to its environment (a value
        of None removes the variable), and waits for its first frame."""
        self.screen = screen
        env = dict(dict(screen.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=log_dir), **(env or {}))
        for name in [n for n, v in env.items() if v is None]:
            env.pop(name)
        if "ASAN_OPTIONS" in env:
            sanitizer_options_for_xcb(env, log_dir)
        self._launch(executable, env, log_dir)
        self.window = wait_until(self._find_window, "the game window to be mapped")
        self.update_geometry()
        # The first frame is drawn when the title banner shows its yellow.
        self.wait_for_colour((420 + 10, 8 + 10), (255, 255, 128), "the first frame")
        self.sequence = 0

    # The desktop's own scaling, theme and style stay out of the game's environment: the tests see the
    # game as it starts on a desktop that sets none of them.
    DESKTOP_VARIABLES = ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                         "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE")

    def _launch(self, executable, env, log_dir):
        """Starts the game with `env` less the desktop's variables, its output going to a log."""
        for name in self.DESKTOP_VARIABLES:
            env.pop(name, None)
        fd, self.log_path = tempfile.mkstemp(prefix="ayatile-", suffix=".log", dir=log_dir)
        self.log = os.fdopen(fd, "wb")
        self.process = subprocess.Popen([executable], env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def _find_window(self):
        if self.process.poll() is not None:
            self.log.flush()
            with open(self.log_path, "rb") as log:
                output = log.read().decode("utf-8", "replace").strip()
            raise Failure(f"the game exited with status {self.process.returncode} before showing its window; "
                          f"its output:\n{output}")
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "アヤタイル"],
                                env=self.screen.env, capture_output=True)
        for line in result.stdout.decode().split():
            if self.title(line) == TITLE:
                return line
        return None

    def title(self, window=None):
        out = subprocess.run(["xdotool", "getwindowname", window or self.window], env=self.screen.env,
                             capture_output=True)
        return out.stdout.decode("utf-8", "replace").rstrip("\n")

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        info = self.screen.output("xwininfo", "-id", self.window).decode()
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")

    def update_geometry(self):
        """Reads the client area's place and size again, after the window has moved or been framed."""
        x, y, width, height = self.geometry()
        self.origin, self.size = (x, y), (width, height)

    def frame_extents(self):
        """(left, right, top, bottom) of the window manager's frame from _NET_FRAME_EXTENTS, all 0 when
        no window manager has framed the window."""
        out = self.screen.output("xprop", "-id", self.window, "_NET_FRAME_EXTENTS").decode()
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(g) for g in match.groups()) if match else (0, 0, 0, 0)

    def frame_geometry(self):
        """(x, y, width, height) of the window with its frame, the outer rectangle the player sees."""
        x, y, width, height = self.geometry()
        left, right, top, bottom = self.frame_extents()
        return x - left, y - top, width + left + right, height + top + bottom

    def wm_class(self):
        """The two strings of WM_CLASS, (instance, class), or None when the property is not set."""
        out = self.screen.output("xprop", "-id", self.window, "WM_CLASS").decode("utf-8", "replace")
        match = re.fullmatch(r'WM_CLASS\(STRING\) = "(.*)", "(.*)"\s*', out)
        return match.groups() if match else None

    def wait_exit(self, what):
        """Waits for the game to end after `what`; returns its exit status."""
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game still runs {TIMEOUT:g} s after {what}") from None

    def destroy_window(self):
        """Destroys the window from outside, as `xdotool windowclose` does; returns the game's exit status."""
        self.screen.run("xdotool", "windowclose", self.window)
        return self.wait_exit("its window was destroyed")

    def close_window(self):
        """Asks the window to close the way a window manager's close button does, with a WM_DELETE_WINDOW
        message of the WM_PROTOCOLS kind; returns the game's exit status."""
        send_delete_window(self.screen.display, int(self.window))
        return self.wait_exit("its window was closed")

    def close(self):
        end_process(self.process)
        self.log.close()

    # -- what the player does ----------------------------------------------------------------------

    def click_px(self, *points):
        """Clicks at client pixels (x, y), one after the other."""
        self.screen.click(*((self.origin[0] + x, self.origin[1] + y) for x, y in points))

    def click(self, *names):
        """Clicks the middle of each named control in turn."""
        self.click_px(*(centre_px(name) for name in names))

    def click_twips(self, left, top):
        self.click_px((px(left), px(top)))

    def defocus(self):
        """Moves the keyboard focus to a block line, which answers nothing, so that no text cursor is
        left blinking in a text box."""
        x, y, w, h = rect_px("Picture6(0)")
        self.click_px((x + w // 2, y + h // 2))

    def type_into(self, box, text):
        x, y = self.origin
        bx, by = centre_px(box)
        self.screen.run("xdotool", "mousemove", str(x + bx), str(y + by), "mousedown", "1", "mouseup", "1",
                        "key", "--clearmodifiers", "ctrl+a", "type", "--delay", "20", text)
        self.defocus()

    def paste_into(self, box, text):
        """Replaces the text of a box by pasting `text` from the clipboard, as an input method commits
        what it composed. (Typing characters that are on no key goes through a remapped key code, which
        the game may read after the mapping is gone.)"""
        self.screen.set_clipboard(text)
        x, y = self.origin
        bx, by = centre_px(box)
        self.screen.run("xdotool", "mousemove", str(x + bx), str(y + by), "mousedown", "1", "mouseup", "1",
                        "key", "--clearmodifiers", "ctrl+a", "ctrl+v")
        self.defocus()

    def read_text(self, box):
        """The text of a text box as the screen shows it: an empty box (no ink inside its frame) is "",
        otherwise the text is selected, copied and read from the clipboard."""
        if not self.has_ink(box, self.grab()):
            return ""
        self.sequence += 1
        sentinel = f"\x01not copied {self.sequence}"
        self.screen.set_clipboard(sentinel)
        x, y = self.origin
        bx, by = centre_px(box)
        click = ["mousemove", str(x + bx), str(y + by), "mousedown", "1", "mouseup", "1"]

        def copied():
            # A tick of the clock rewrites Text3 and drops the selection; so select and copy again until
            # the clipboard holds what the box showed.
            self.screen.run("xdotool", *click, "key", "--clearmodifiers", "ctrl+a", "ctrl+c")
            try:
                return wait_until(lambda: (lambda t: t if t not in (None, sentinel) else None)(
                    self.screen.clipboard()), "the copy", timeout=0.5)
            except Failure:
                return None

        text = wait_until(copied, f"the text of {box} on the clipboard")
        self.defocus()
        return text

    def wait_for_text(self, box, expected, what=None):
        """Waits until the box reads `expected` (a string, or a compiled pattern it must match in full)."""
        seen = []

        def matches():
            seen.append(self.read_text(box))
            if isinstance(expected, str):
                return seen[-1] == expected
            return expected.fullmatch(seen[-1]) is not None

        try:
            wait_until(matches, what or f"{box} to read {expected!r}")
        except Failure as failure:
            raise Failure(f"{failure}; it read {seen[-1]!r}") from None
        return seen[-1]

    # -- what the player sees ----------------------------------------------------------------------

    def grab(self):
        """The client area of the window as the screen shows it, as far as it lies on the screen."""
        shot = self.screen.grab()
        x, y = self.origin
        return shot.crop(x, y, min(self.size[0], shot.width - x), min(self.size[1], shot.height - y))

    def colour_of(self, name, shot=None):
        """The colour in the middle of a control, away from its frame."""
        return (shot or self.grab()).at(*centre_px(name))

    def wait_for_colour(self, point, colour, what):
        seen = []

        def shows():
            seen.append(self.grab().at(*point))
            return seen[-1] == colour

        try:
            wait_until(shows, f"{what} to show {describe(colour)}")
        except Failure as failure:
            raise Failure(f"{failure}; it showed {describe(seen[-1])}") from None

    def wait_for(self, predicate, what):
        """Waits until predicate(shot) holds for a fresh grab of the window; returns that grab."""
        def check():
            shot = self.grab()
            return shot if predicate(shot) else None
        return wait_until(check, what)

    def has_ink(self, box, shot, inset=3):
        """Whether anything dark is drawn inside a text box, inside its frame."""
        x, y, w, h = rect_px(box)
        return any(sum(shot.at(i, j)) < 384
                   for j in range(y + inset, y + h - inset) for i in range(x + inset, x + w - inset))


def clock_seconds(text):
    """The reading of a time text " h: m: s" in seconds, or None when `text` is not a well-formed one."""
    match = re.fullmatch(r" (0|[1-9]\d*): (0|[1-9]\d?): (0|[1-9]\d?)", text)
    if not match:
        return None
    hours, minutes, seconds = (int(g) for g in match.groups())
    return hours * 3600 + minutes * 60 + seconds if minutes < 60 and seconds < 60 else None


class RunningClock:
    """Stands for a pattern in wait_for_text: the time text of a clock that was started from 0 by a set
    pressed after `since` (a time.monotonic() reading). Any well-formed reading up to the seconds since
    then matches, so that a slow machine, which reaches its checks late, passes as well as a fast one,
    while a clock that runs fast or reads what no clock can fails."""

    def __init__(self, since=None):
        self.since = time.monotonic() if since is None else since

    def limit(self):
        return int(time.monotonic() - self.since) + 1

    def fullmatch(self, text):
        value = clock_seconds(text)
        return True if value is not None and value <= self.limit() else None

    def __repr__(self):
        return f"a clock reading from 0 to {self.limit()} s"


def desktop_entry(path):
    """The keys of the [Desktop Entry] group of a desktop file: {key: value}."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                group = line.strip()
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


def ink_rows(shot, rect, background, tolerance=60):
    """Rows of `rect` (x, y, w, h) holding a pixel far from `background`, grouped into runs of
    consecutive rows: the lines of text drawn there."""
    x, y, w, h = rect
    rows = [j for j in range(y, y + h)
            if any(sum(abs(a - b) for a, b in zip(shot.at(i, j), background)) > tolerance
                   for i in range(x, x + w))]
    lines = []
    for j in rows:
        if lines and j == lines[-1][1] + 1:
            lines[-1][1] = j
        else:
            lines.append([j, j])
    return [tuple(line) for line in lines]


def ink_columns(shot, rect, is_ink):
    """(first, last) column of `rect` holding a pixel for which is_ink(rgb) holds, or None."""
    x, y, w, h = rect
    columns = [i for i in range(x, x + w) if any(is_ink(shot.at(i, j)) for j in range(y, y + h))]
    return (columns[0], columns[-1]) if columns else None


def check_palette_at_start(game, shot, where=""):
    """The palette row in the spring colours and the selected-colour window in the colour of box 8, as
    the window starts; `where` says on which desktop, for the message."""
    suffix = f" {where}" if where else ""
    for k, expected in enumerate(SEASONS["spring"]):
        seen = game.colour_of(f"Picture2({k})", shot)
        check(seen == expected, f"palette box {k} shows {describe(seen)}{suffix}, expected {describe(expected)}")
    seen = game.colour_of("Picture2(9)", shot)
    check(seen == SELECTED_AT_START, f"the selected-colour window shows {describe(seen)}{suffix}")


def bank_dump(tool):
    """The problem bank as the `ayatile-bank dump` tool prints it: {n: (givens, answers)}, each a list of
    81 colour values in cell order, 0 for a blank cell."""
    bank = {}
    for line in subprocess.run([tool, "dump"], check=True, capture_output=True, text=True).stdout.splitlines():
        n, givens, answers = line.split()
        bank[int(n)] = ([int(c) for c in givens], [int(c) for c in answers])
    return bank


# ---------------------------------------------------------------------------------------------------
# A scenario: its own X server, its own installed game, a screenshot of what it saw when it fails.

class Scenario:
    def __init__(self, name):
        parser = argparse.ArgumentParser()
        parser.add_argument("--game", required=True, help="the installed game, <prefix>/bin/ayatile")
        parser.add_argument("--bank-tool", help="ayatile-bank, to check the boards against the bank")
        parser.add_argument("--desktop-entry", help="the game's desktop entry, <source>/data/<id>.desktop")
        parser.add_argument("--layout-dump", help="layout_dump, which prints the game's control table")
        self.args = parser.parse_args()
        self.name = name
        self.games = []

    def start_game(self, env=None):
        """Starts the game on the screen in use, with `env` added to its environment (see Game)."""
        game = Game(self.screen, self.executable, self.tmp, env)
        self.games.append(game)
        return game

    @contextlib.contextmanager
    def desktop(self, size, window_manager=None, server=None):
        """Another X server of `size` ("1366x768") beside the scenario's own, with `window_manager` (one of
        WINDOW_MANAGERS, or None) on it; yields its Screen, which start_game uses until the block ends. The
        server is Xvfb unless `server(size, tmp)` gives another one's context, which yields its DISPLAY. The
        games started there end with it; a failure inside leaves a screenshot of that desktop."""
        check(window_manager is None or window_manager in WINDOW_MANAGERS,
              f"no such window manager here: {window_manager}")
        previous, started = self.screen, len(self.games)
        with (server(size, self.tmp) if server else xvfb(size)) as display:
            self.screen = Screen(display)
            try:
                with (run_window_manager(window_manager, self.screen, self.tmp) if window_manager
                      else contextlib.nullcontext()):
                    try:
                        yield self.screen
                    except BaseException:
                        label = f"{size}-{window_manager}" if window_manager else size
                        self._screenshot(self.screen, f"{self.name}-{label}-failure.png")
                        raise
                    finally:
                        for game in self.games[started:]:
                            game.close()
            finally:
                self.screen = previous

    def run(self, body, tools=()):
        """Runs body(self) with the scenario's own X server up; `tools` are the programs it needs beyond
        the usual ones. Returns the exit status: 0 passed, 1 failed, 77 a tool is missing (see
        require_tools)."""
        require_tools("Xvfb", "xdotool", "xclip", "import", "xwininfo", "xprop", *tools)
        # A test that times out gets SIGTERM: unwind, so that the game and Xvfb are ended all the same.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
        started = time.monotonic()
        with tempfile.TemporaryDirectory(prefix=f"ayatile-{self.name}-") as tmp:
            os.chmod(tmp, 0o700)
            self.tmp = tmp
            self.executable = self.args.game
            check(os.access(self.executable, os.X_OK), f"no game at {self.executable}")
            with xvfb() as display:
                self.screen = Screen(display)
                try:
                    body(self)
                except (Exception, SystemExit) as error:
                    self._report(error)
                    return 1
                finally:
                    for game in self.games:
                        game.close()
        print(f"{self.name}: passed in {time.monotonic() - started:.1f} s")
        return 0

    @staticmethod
    def _screenshot(screen, name):
        path = os.path.abspath(name)
        try:
            screen.grab().write_png(path)
            print(f"screenshot of what the test saw: {path}", file=sys.stderr)
        except Exception as grab_error:  # the report must not hide the failure itself
            print(f"(no screenshot: {grab_error})", file=sys.stderr)

    def _report(self, error):
        self._screenshot(self.screen, f"{self.name}-failure.png")
        for game in self.games:
            game.close()
            with open(game.log_path, "rb") as log:
                text = log.read().decode("utf-8", "replace").strip()
            if text:
                print(f"game output:\n{text}", file=sys.stderr)
        traceback.print_exception(error)


def check(condition, message):
    if not condition:
        raise Failure(message)
