#!/usr/bin/env python3
"""The game as a Wayland client of weston, in a Japanese locale: the window and its frame, a number typed
on the keyboard, a set, a right placement and a miss, and the close button of the window's frame, which
ends the program with status 0. What the game shows is read from the pixels; what its window is called
and where it lies, from weston's scene graph."""

import sys

from ayatile_e2e import (BLANK, SEASONS, STATUS_BACK, TITLE, cell, cell_rim_px, centre_px, check,
                         check_palette_at_start, describe, ink_rows, status_line_px)
from wayland_session import (DESIGN_OUTER_SIZE, WaylandScenario, box_pixels, require_bank_tool,
                             require_locale, select_colour)

LOCALE = "ja_JP.UTF-8"
APP_ID = "example.morvane.ayatile"
PROBLEM = 1  # the number box shows 1 at start-up


def window_and_frame(game):
    window = game.toplevel()
    check(window["title"] == TITLE, f"the window's title is {window['title']!r}, expected {TITLE!r}")
    # The app id names the desktop entry, from which docks and task bars take the name and the icon.
    check(window["app_id"] == APP_ID, f"the window's app id is {window['app_id']!r}, expected {APP_ID!r}")
    x, y, width, height = window["frame"]
    left, top = game.origin[0] - x, game.origin[1] - y
    check(0 < left < 10 and 20 < top < 60, f"the client area lies {left}, {top} inside the frame at {x}, {y}")
    # The frame the toolkit draws is part of the window's outer size, as a window manager's is on X11.
    expected = DESIGN_OUTER_SIZE
    check((width, height) == expected, f"the window with its frame is {width} x {height}, expected {expected}")

    shot = game.grab()
    check_palette_at_start(game, shot)
    check(not game.has_ink("Text2", shot), "the miss count shows something before any set")
    check(ink_rows(shot, status_line_px(), STATUS_BACK) == [], "the status line is not empty at start-up")
    return shot


def keyboard(game, at_start):
    """A number typed into Text1 under weston's keyboard, then ▼ twice: the box is back to 1."""
    game.type_into("Text1", "3")
    game.wait_for(lambda s: box_pixels("Text1", s) != box_pixels("Text1", at_start), "the typed number to show")
    game.click("Command4", "Command4")
    game.wait_for(lambda s: box_pixels("Text1", s) == box_pixels("Text1", at_start), "▼ twice to step from 3 to 1")


def short_game(game, givens, answers):
    palette = SEASONS["spring"]
    game.click("Command1")
    shot = game.wait_for(lambda s: game.has_ink("Text2", s) and ink_rows(s, status_line_px(), STATUS_BACK),
                         "the set to show the miss count and its message")
    for k in range(81):
        expected = palette[givens[k] - 1] if givens[k] else BLANK
        check(shot.at(*centre_px(cell(k))) == expected,
              f"cell {k} of problem {PROBLEM} shows {describe(shot.at(*centre_px(cell(k))))}, "
              f"expected {describe(expected)}")
    no_misses = box_pixels("Text2", shot)
    message = shot.crop(*status_line_px()).rgb

    blanks = [k for k in range(81) if givens[k] == 0]
    right, wrong = blanks[0], blanks[-1]
    select_colour(game, answers[right])
    game.click(cell(right))
    shot = game.wait_for(lambda s: s.at(*centre_px(cell(right))) == palette[answers[right] - 1] and
                         s.at(*cell_rim_px(right)) == palette[answers[right] - 1], "the right colour to be painted")
    check(box_pixels("Text2", shot) == no_misses, "a right placement changed the miss count")

    select_colour(game, answers[wrong] % 9 + 1)
    game.click(cell(wrong))
    shot = game.wait_for(lambda s: box_pixels("Text2", s) != no_misses, "the miss count to change")
    check(game.has_ink("Text2", shot), "a miss emptied the miss count")
    check(shot.at(*centre_px(cell(wrong))) == BLANK, "a wrong colour painted the cell")
    check(shot.crop(*status_line_px()).rgb == message, "a miss changed the status line")


def wayland(scenario):
    givens, answers = scenario.bank[PROBLEM]
    # The sound of a miss goes to a sound server that is not there: sound.py listens to it.
    quiet = {"PULSE_SERVER": f"unix:{scenario.tmp}/no-sound-server", "CANBERRA_DRIVER": "pulse"}
    game = scenario.start_game({"LANG": LOCALE, "LC_ALL": LOCALE, "LANGUAGE": "ja", **quiet})
    at_start = window_and_frame(game)
    keyboard(game, at_start)
    short_game(game, givens, answers)
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its close button was clicked")


if __name__ == "__main__":
    scenario = WaylandScenario("wayland")
    require_locale(LOCALE)
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(wayland))
