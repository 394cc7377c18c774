#!/usr/bin/env python3
"""The answer toggle with clicks on shown chips and on their rims, the help toggle with its three
captions, and the random button's sequence, which is the same in two runs of the program."""

import re
import sys

from ayatile_e2e import (BLANK, SEASONS, Scenario, cell, cell_rim_px, centre_px, check, clickable, describe,
                         ink_columns, ink_rows, rect_px)

RANDOM_PRESSES = 6


def press(game, name):
    """Clicks a control that the game's control table lists as answering a click."""
    check(clickable([name]) == [name], f"the control table lists no click for {name}")
    game.click(name)


def help_panel_shown(shot):
    """Whether the help panel's text is on the screen, judged above the help button and the mail line."""
    x, y, w, _ = rect_px("Label10")
    return bool(ink_rows(shot, (x, y, w, rect_px("Command10")[1] - y), shot.at(x, y)))


def help_caption_width(shot):
    """How wide the help button's caption is drawn, in pixels, inside the button's frame."""
    x, y, w, h = rect_px("Command10")
    extent = ink_columns(shot, (x + 3, y + 3, w - 6, h - 6), lambda rgb: sum(rgb) < 300)
    check(extent is not None, "the help button shows no caption")
    return extent[1] - extent[0] + 1


def help_toggle(game):
    shot = game.grab()
    check(help_panel_shown(shot), "the help panel is hidden at start-up")
    at_start = help_caption_width(shot)

    press(game, "Command10")
    shot = game.wait_for(lambda s: not help_panel_shown(s), "the help panel to hide")
    hidden = help_caption_width(shot)
    check(hidden < at_start, "the help button's caption did not shorten when the panel hid")
    x, y, w, h = rect_px("Label15")
    check(ink_rows(shot, (x, y, w, h), shot.at(x, y)), "the mail line went with the help panel")

    press(game, "Command10")
    shot = game.wait_for(help_panel_shown, "the help panel to show again")
    shown = help_caption_width(shot)
    # "遊び方 閉じる" with an ordinary blank is wider than "遊び方" and narrower than the start-up caption
    # with its ideographic space.
    check(hidden < shown < at_start,
          f"help captions {at_start}, {hidden}, {shown} px wide: expected the second press's caption "
          "between the other two")


def answer_toggle(game):
    """Problem 1 in spring. With the chips shown a click on a chip is nobody's click; the rim is judged."""
    palette = SEASONS["spring"]
    press(game, "Command1")
    game.wait_for_text("Text2", "0")
    before = game.grab()
    blanks = [k for k in range(81) if before.at(*centre_px(cell(k))) == BLANK]
    check(len(blanks) >= 2, "problem 1 has fewer than two blank cells")

    press(game, "Command2")
    shown = game.wait_for(lambda s: all(s.at(*centre_px(cell(k))) != BLANK for k in blanks), "the chips to show")
    answer = {k: palette.index(shown.at(*centre_px(cell(k)))) + 1 for k in blanks}
    right = blanks[0]
    wrong = next(k for k in blanks if answer[k] != answer[right])

    press(game, "Picture2({})".format(answer[right] - 1))
    game.wait_for_colour(centre_px("Picture2(9)"), palette[answer[right] - 1], "the selected-colour window")
    # On the chips: the right colour paints nothing, the wrong colour counts nothing.
    game.click(cell(right), cell(wrong))
    # On the rims: the right colour paints the cell, the wrong colour is a miss.
    game.click_px(cell_rim_px(right), cell_rim_px(wrong))
    game.wait_for_text("Text2", "1", "one miss: the rim of the wrong cell, and not its chip")
    shot = game.grab()
    check(shot.at(*cell_rim_px(right)) == palette[answer[right] - 1], "a right click on the rim painted nothing")
    check(shot.at(*cell_rim_px(wrong)) == BLANK, "a wrong click on the rim painted the cell")
    for k in (right, wrong):
        check(shot.at(*centre_px(cell(k))) == palette[answer[k] - 1], f"the chip of cell {k} changed colour")

    press(game, "Command2")
    shot = game.wait_for(lambda s: s.at(*centre_px(cell(wrong))) == BLANK, "the chips to hide")
    check(shot.at(*centre_px(cell(right))) == palette[answer[right] - 1],
          f"the placed cell shows {describe(shot.at(*centre_px(cell(right))))} with the chips hidden")


def random_sequence(game):
    picks = []
    for _ in range(RANDOM_PRESSES):
        press(game, "Command9")
        # Select-and-copy comes after the press in the event queue, so it reads what the press wrote.
        picks.append(game.read_text("Text1"))
    for pick in picks:
        check(re.fullmatch(r"[1-9][0-9]?|100", pick), f"the random button wrote {pick!r}")
    check(len(set(picks)) > 1, f"the random button wrote the same number {RANDOM_PRESSES} times")
    return picks


def toggles_and_random(scenario):
    first = scenario.start_game()
    help_toggle(first)
    answer_toggle(first)
    first_picks = random_sequence(first)
    status = first.close_window()
    check(status == 0, f"the first run ended with status {status} when its window was closed")

    second = scenario.start_game()
    second_picks = random_sequence(second)
    check(first_picks == second_picks, f"random picks {first_picks} in the first run, {second_picks} in the second")
    print("random picks:", " ".join(first_picks))


if __name__ == "__main__":
    sys.exit(Scenario("toggles-random").run(toggles_and_random))
