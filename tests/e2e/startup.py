#!/usr/bin/env python3
"""The window as the program starts it, read from the screen, and its class, which the desktop entry
names; a click on the board before any problem is set, which does nothing; the number buttons; closing
the window, which ends the program; and a start with no display to show on."""

import os
import resource
import subprocess
import sys
import tempfile
import time

from ayatile_e2e import (BLANK, SEASONS, SELECTED_AT_START, TITLE, WINDOW_PLACE, WINDOW_SIZE, Failure,
                         RunningClock, Scenario, cell, cell_rim_px, centre_px, check, check_palette_at_start,
                         describe, desktop_entry, ink_rows, rect_px, status_line_px)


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


def no_display(scenario):
    """With neither an X nor a Wayland display, as from a text console or over ssh without forwarding,
    the game says so in one line and ends with status 1, not with an abort and a core file."""
    env = dict(os.environ, XDG_RUNTIME_DIR=scenario.tmp)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    cwd = tempfile.mkdtemp(prefix="no-display-", dir=scenario.tmp)

    def allow_core():
        # An abort would leave its core here, which shows it even where nothing else would.
        hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
        resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))

    try:
        result = subprocess.run([scenario.executable], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=30, preexec_fn=allow_core)
    except subprocess.TimeoutExpired:
        raise Failure("the game still runs 30 s after a start with no display") from None
    stderr = result.stderr.decode("utf-8", "replace")
    check(result.returncode >= 0, f"the game was killed by signal {-result.returncode} with no display; "
                                  f"its output:\n{stderr}")
    check(result.returncode == 1, f"the game ended with status {result.returncode} with no display, expected 1")
    lines = stderr.splitlines()
    check(len(lines) == 1, f"{len(lines)} lines on stderr with no display, expected one:\n{stderr}")
    check(lines[0].startswith("ayatile: ") and "DISPLAY" in lines[0].replace("WAYLAND_DISPLAY", "")
          and "WAYLAND_DISPLAY" in lines[0], f"the line does not name DISPLAY and WAYLAND_DISPLAY: {lines[0]!r}")
    cores = [name for name in os.listdir(cwd) if name == "core" or name.startswith("core.")]
    check(not cores, f"the game left {cores} in its working directory with no display")


def startup_and_no_display(scenario):
    start_up(scenario)
    no_display(scenario)


if __name__ == "__main__":
    sys.exit(Scenario("startup").run(startup_and_no_display))
