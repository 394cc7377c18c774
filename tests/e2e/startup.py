#!/usr/bin/env python3
"""The window as the program starts it, read from the screen; a click on the board before any problem
is set, which does nothing; the number buttons; and closing the window, which ends the program."""

import re
import sys

from ayatile_e2e import (BLANK, SEASONS, SELECTED_AT_START, TITLE, WINDOW_PLACE, WINDOW_SIZE, Scenario,
                         cell, cell_rim_px, centre_px, check, describe, ink_rows, rect_px,
                         status_line_px)


def start_up(scenario):
    game = scenario.start_game()

    check(game.title() == TITLE, f"title {game.title()!r}, expected {TITLE!r}")
    x, y, width, height = game.geometry()
    check((x, y) == WINDOW_PLACE, f"window at {x}, {y}, expected {WINDOW_PLACE}")
    check((width, height) == WINDOW_SIZE, f"window {width} x {height}, expected {WINDOW_SIZE}")

    shot = game.grab()
    for k, expected in enumerate(SEASONS["spring"]):
        seen = game.colour_of(f"Picture2({k})", shot)
        check(seen == expected, f"palette box {k} shows {describe(seen)}, expected {describe(expected)}")
    seen = game.colour_of("Picture2(9)", shot)
    check(seen == SELECTED_AT_START, f"selected-colour window shows {describe(seen)}")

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
    game.click("Command1")
    game.wait_for_text("Text3", re.compile(r" 0: 0: \d+"))
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its window was closed")


if __name__ == "__main__":
    sys.exit(Scenario("startup").run(start_up))
