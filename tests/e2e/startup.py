#!/usr/bin/env python3
"""The window as the program starts it, read from the screen, and its class, which the desktop entry
names; a click on the board before any problem is set, which does nothing; the number buttons; closing
the window, which ends the program; the toolkit's options on the command line, which change nothing; the
window's icon, the one the desktop entry names; and a start with no display to show on."""

import glob
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

from ayatile_e2e import (BLANK, SEASONS, SELECTED_AT_START, TIMEOUT, TITLE, WINDOW_PLACE, WINDOW_SIZE, Failure,
                         Game, RunningClock, Scenario, cell, cell_rim_px, centre_px, check, check_palette_at_start,
                         describe, desktop_entry, ink_rows, rect_px, status_line_px)

# The toolkit's own options, each of which would change the window if the toolkit were handed it: mirrored
# captions, another style's look, and a platform that shows nothing on the screen.
TOOLKIT_OPTIONS = [["-reverse"], ["-style", "windows"], ["-platform", "offscreen"]]
IGNORED_LINE = "ayatile: the game takes no command line, so these arguments are ignored:"

# The icon theme of the GNOME desktop, which has the icon the desktop entry names; the toolkit takes it
# as the theme there.
ICON_THEME = "Adwaita"


class GameStartedWith(Game):
    """A game started with arguments on its command line."""

    def __init__(self, screen, executable, log_dir, arguments, env=None):
        self.arguments = arguments
        super().__init__(screen, executable, log_dir, env)

    def _launch(self, executable, env, log_dir):
        for name in self.DESKTOP_VARIABLES:
            env.pop(name, None)
        fd, self.log_path = tempfile.mkstemp(prefix="ayatile-", suffix=".log", dir=log_dir)
        self.log = os.fdopen(fd, "wb")
        self.process = subprocess.Popen([executable, *self.arguments], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def output_lines(self):
        self.log.flush()
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace").splitlines()


def start_up(scenario):
    game = scenario.start_game()

    check(game.title() == TITLE, f"title {game.title()!r}, expected {TITLE!r}")
    x, y, width, height = game.geometry()
    check((x, y) == WINDOW_PLACE, f"window at {x}, {y}, expected {WINDOW_PLACE}")
    check((width, height) == WINDOW_SIZE, f"window {width} x {height}, expected {WINDOW_SIZE}")

    # The desktop matches the window to its entry by the class, so the two must agree.
    check(scenario.args.desktop_entry, "no --desktop-entry given: the window's class cannot be checked")
    entry_class = desktop_entry(scenario.args.desktop_entry).get("StartupWMClass")
    check(entry_class, f"{scenario.args.desktop_entry} has no StartupWMClass")
    wm_class = game.wm_class()
    check(wm_class == ("ayatile", "ayatile"), f"WM_CLASS is {wm_class}, expected ('ayatile', 'ayatile')")
    check(wm_class[1] == entry_class, f"WM_CLASS {wm_class[1]!r} is not the entry's StartupWMClass {entry_class!r}")

    shot = game.grab()
    check_palette_at_start(game, shot)

    # Cells and chips show the one default box colour, which is neither blank grey nor a palette colour.
    default = game.colour_of(cell(0), shot)
    check(default != BLANK and default not in SEASONS["spring"], f"default box colour {describe(default)}")
    for k in range(81):
        for point, what in ((centre_px(cell(k)), "chip"), (cell_rim_px(k), "cell")):
            check(shot.at(*point) == default,
                  f"the {what} of cell {k} shows {describe(shot.at(*point))}, expected {describe(default)}")

    status = status_line_px()
    check(ink_rows(shot, status, SELECTED_AT_START) == [], "the status line is not empty at start-up")
    check(len(ink_rows(shot, rect_px("Label10"), shot.at(*rect_px("Label10")[:2]))) > 5,
          "the help panel does not show its text at start-up")

    check(game.read_text("Text1") == "1", f"Text1 reads {game.read_text('Text1')!r}")
    check(game.read_text("Text2") == "", f"Text2 reads {game.read_text('Text2')!r}")
    check(game.read_text("Text3") == "-1:-1:-1", f"Text3 reads {game.read_text('Text3')!r}")

    # Before the first set a click on a cell, on its chip or on its rim, judges nothing. ▲ then shows the
    # clicks were taken in: everything but Text1 is as before.
    game.click(cell(40))
    game.click_px(cell_rim_px(40))
    game.click(cell(80))
    game.click("Command3")
    game.wait_for_text("Text1", "2")
    check(game.read_text("Text2") == "", "a click before the first set counted a miss")
    check(game.read_text("Text3") == "-1:-1:-1", "a click before the first set changed the clock text")
    after = game.grab()
    check(ink_rows(after, status, SELECTED_AT_START) == [], "a click before the first set wrote a message")
    check(after.crop(0, 0, 410, 410).rgb == shot.crop(0, 0, 410, 410).rgb,
          "a click before the first set changed the board")

    # ▼ steps down and wraps from 1 to 100.
    game.click("Command4")
    game.wait_for_text("Text1", "1")
    game.click("Command4")
    game.wait_for_text("Text1", "100")

    # Closing the window ends the program at once, with no question asked, also with the clock running.
    pressed = time.monotonic()
    game.click("Command1")
    game.wait_for_text("Text3", RunningClock(pressed))
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its window was closed")
    return shot


def toolkit_options(scenario, at_start):
    """Each of the toolkit's options gives the window of a start without any, and one line on standard
    error that names what was ignored; a start without arguments says nothing of the kind."""
    plain = GameStartedWith(scenario.screen, scenario.executable, scenario.tmp, [])
    scenario.games.append(plain)
    check(plain.close_window() == 0, "the game started without arguments did not end with status 0")
    check(not [line for line in plain.output_lines() if line.startswith(IGNORED_LINE)],
          f"a start without arguments reported ignored ones:\n{plain.output_lines()}")
    for arguments in TOOLKIT_OPTIONS:
        given = " ".join(arguments)
        game = GameStartedWith(scenario.screen, scenario.executable, scenario.tmp, arguments)
        scenario.games.append(game)
        check((game.origin, game.size) == (WINDOW_PLACE, WINDOW_SIZE),
              f"started with {given} the window lies at {game.origin}, {game.size}")
        check(game.grab().rgb == at_start.rgb, f"started with {given} the window looks different")
        status = game.close_window()
        check(status == 0, f"started with {given} the game ended with status {status}")
        reported = [line for line in game.output_lines() if line.startswith(IGNORED_LINE)]
        check(reported == [f"{IGNORED_LINE} {given}"],
              f"started with {given} the game wrote {game.output_lines()} on standard error")


def theme_icon(name, share):
    """The picture of `name` at its largest fixed size, as an icon lookup finds it in the game's own
    hicolor icons under `share` or else in the desktop's theme: (width, height, RGBA bytes), or None when
    neither has it (the game's own icon is a link that leads nowhere without the desktop's theme)."""
    files = [path for path in glob.glob(f"{share}/icons/hicolor/*/apps/{name}.png") if os.path.exists(path)]
    files = files or glob.glob(f"/usr/share/icons/{ICON_THEME}/*/*/{name}.png")
    files = [path for path in files if os.path.basename(os.path.dirname(os.path.dirname(path))) != "scalable"]
    if not files:
        return None
    path = max(files, key=lambda f: int(os.path.basename(os.path.dirname(os.path.dirname(f))).split("x")[0]))
    size = int(os.path.basename(os.path.dirname(os.path.dirname(path))).split("x")[0])
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return size, size, rgba


def window_icons(game):
    """The pictures of _NET_WM_ICON: {(width, height): RGBA bytes}. The game sets the property once its first
    frame is drawn, so xprop watches the window for it (its -spy prints the property now and at each change)
    and the first value it prints is taken; none within the timeout is a failure."""
    spy = subprocess.Popen(["timeout", str(TIMEOUT), "stdbuf", "-oL", "xprop", "-id", game.window, "-notype", "-f",
                            "_NET_WM_ICON", "32c", "-spy", "_NET_WM_ICON"], env=game.screen.env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        out = next((line.decode() for line in spy.stdout if b"=" in line), None)
    finally:
        spy.kill()
        spy.wait()
    check(out is not None, f"the window has no _NET_WM_ICON {TIMEOUT} s after it was shown")
    values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        argb = values[2:2 + width * height]
        icons[(width, height)] = bytes(c for p in argb for c in ((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24))
        values = values[2 + width * height:]
    return icons


def same_picture(seen, expected):
    """Whether two RGBA pictures match, up to the rounding that a trip through premultiplied alpha gives
    the colour of a pixel that is nearly transparent."""
    if len(seen) != len(expected):
        return False
    for i in range(0, len(seen), 4):
        alpha = expected[i + 3]
        if seen[i + 3] != alpha or any(abs(seen[i + c] - expected[i + c]) * alpha > 255 for c in range(3)):
            return False
    return True


def gnome_environment(tmp, share):
    """The game's environment on a GNOME desktop where the game is installed under `share`. There the
    toolkit takes GTK's platform theme where it is installed, and GTK's accessibility bridge keeps two
    strings to the end of the process; the full unwinder is needed to tell them by the bridge's frame."""
    env = {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_DATA_DIRS": f"{share}:/usr/local/share:/usr/share"}
    if "ASAN_OPTIONS" in os.environ:
        options = os.environ.get("LSAN_OPTIONS", "")
        given = re.search(r"(?:^|:)suppressions=([^:]*)", options)
        lines = open(given.group(1)).read().splitlines() if given else []
        path = os.path.join(tmp, "lsan-gnome.supp")
        with open(path, "w") as f:
            f.write("\n".join(lines + ["leak:atk_bridge_adaptor_init"]) + "\n")
        options = re.sub(r"(?:^|:)suppressions=[^:]*", "", options)
        env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":fast_unwind_on_malloc=0"
        env["LSAN_OPTIONS"] = f"{options}:suppressions={path}".lstrip(":")
    return env


def window_icon(scenario):
    """Under GNOME the window carries the icon the desktop entry names, as the icon theme draws it."""
    name = desktop_entry(scenario.args.desktop_entry).get("Icon")
    check(name, f"{scenario.args.desktop_entry} has no Icon")
    share = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(scenario.args.game))), "share")
    picture = theme_icon(name, share)
    if picture is None:
        message = f"the icon theme {ICON_THEME} has no {name} (package adwaita-icon-theme): the window's icon " \
                  "is not checked"
        check(not os.environ.get("CI"), message)
        print(f"startup: {message}", file=sys.stderr)
        return
    game = scenario.start_game(gnome_environment(scenario.tmp, share))
    width, height, rgba = picture
    icons = window_icons(game)
    check((width, height) in icons, f"_NET_WM_ICON holds sizes {sorted(icons)}, not the theme's {width} x {height} "
                                    f"{name}")
    check(same_picture(icons[(width, height)], rgba),
          f"the window's {width} x {height} icon is not the theme's {name}")
    check(game.close_window() == 0, "the game under GNOME did not end with status 0")


def no_display(scenario):
    """With neither an X nor a Wayland display, as from a text console or over ssh without forwarding,
    the game says so in one line and ends with status 1, not with an abort and a core file. A platform
    named on the command line changes nothing: the game takes none, and says so in a line before."""
    env = dict(os.environ, XDG_RUNTIME_DIR=scenario.tmp)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    cwd = tempfile.mkdtemp(prefix="no-display-", dir=scenario.tmp)

    def allow_core():
        # An abort would leave its core here, which shows it even where nothing else would.
        hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
        resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))

    for arguments in ([], ["-platform", "offscreen"]):
        started = " ".join(["the game", *arguments])
        try:
            result = subprocess.run([scenario.executable, *arguments], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=30, preexec_fn=allow_core)
        except subprocess.TimeoutExpired:
            raise Failure(f"{started} still runs 30 s after a start with no display") from None
        stderr = result.stderr.decode("utf-8", "replace")
        check(result.returncode >= 0, f"{started} was killed by signal {-result.returncode} with no display; "
                                      f"its output:\n{stderr}")
        check(result.returncode == 1, f"{started} ended with status {result.returncode} with no display, expected 1")
        lines = stderr.splitlines()
        expected = [f"{IGNORED_LINE} {' '.join(arguments)}"] if arguments else []
        check(len(lines) == len(expected) + 1 and lines[:-1] == expected,
              f"{started} wrote {len(lines)} lines on stderr with no display, expected {expected} and one more:\n"
              f"{stderr}")
        check(lines[-1].startswith("ayatile: ") and "DISPLAY" in lines[-1].replace("WAYLAND_DISPLAY", "")
              and "WAYLAND_DISPLAY" in lines[-1],
              f"the line does not name DISPLAY and WAYLAND_DISPLAY: {lines[-1]!r}")
        cores = [name for name in os.listdir(cwd) if name == "core" or name.startswith("core.")]
        check(not cores, f"{started} left {cores} in its working directory with no display")


def startup_and_no_display(scenario):
    at_start = start_up(scenario)
    toolkit_options(scenario, at_start)
    window_icon(scenario)
    no_display(scenario)


if __name__ == "__main__":
    sys.exit(Scenario("startup").run(startup_and_no_display))
