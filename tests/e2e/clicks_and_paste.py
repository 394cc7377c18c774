#!/usr/bin/env python3
"""Problem numbers pasted with the invisible or blank characters that other programs leave around a
number, which set the problem all the same; and the speed of clicks on a cell: a double click is one
placement, two clicks slower than a double click are two, and two quick clicks on two neighbouring cells
are one on each, with the bells counted. The game runs in a
Japanese locale, where players paste from Japanese pages and input methods."""

import sys
import time

from ayatile_e2e import (BLANK, JAPANESE_LOCALE, SEASONS, BellCounter, Failure, Scenario, bank_dump, cell,
                         centre_px, check, rect_px, require_locale)
from whole_game import read_board, reveal_answers, select_colour, set_problem

# A line end from a copied line, a no-break space from a web page, a zero-width space, and the
# right-to-left marks that bidirectional text puts around a number.
PASTED_FIVES = ["5\n", "\u00a05", "5\u200b", "\u200f5\u200f"]
PALETTE = SEASONS["spring"]


def board(shot):
    return [shot.at(*centre_px(cell(k))) for k in range(81)]


def press_set_and_wait(game, expected, what):
    game.click("Command1")
    try:
        game.wait_for(lambda shot: board(shot) == expected, what)
    except Failure as failure:
        raise Failure(f"{failure}; Text1 reads {game.read_text('Text1')!r}") from None


def pasted_numbers(game, bank):
    set_problem(game, "5")
    five = board(game.grab())
    if bank:
        check(read_board(game, PALETTE, game.grab(), lambda k: centre_px(cell(k))) == bank[5][0],
              "the board of problem 5 is not its given record")
    set_problem(game, "12")
    twelve = board(game.grab())
    check(twelve != five, "problems 5 and 12 show the same board")

    for text in PASTED_FIVES:
        game.paste_into("Text1", text)
        press_set_and_wait(game, five, f"the set with {text!r} pasted to show problem 5")
        # Back to another problem, so that the next paste has to set problem 5 anew.
        game.type_into("Text1", "12")
        press_set_and_wait(game, twelve, "the set with 12 typed to show problem 12")


def clicks_on_a_cell(game, bells):
    """On problem 12, set last: a double click with the right colour on a blank cell paints it with no
    miss and no bell; two slow clicks are a right placement and a miss on the filled cell. Returns the
    board as read, its answers and the cells played."""
    givens = read_board(game, PALETTE, game.grab(), lambda k: centre_px(cell(k)))
    answers = reveal_answers(game, PALETTE, givens)
    blanks = [k for k in range(81) if givens[k] == 0]
    rung = bells.count()
    x0, y0 = game.origin

    double = blanks[0]
    select_colour(game, PALETTE, answers[double])
    x, y = centre_px(cell(double))
    game.screen.run("xdotool", "mousemove", str(x0 + x), str(y0 + y), "mousedown", "1", "mouseup", "1",
                    "sleep", "0.08", "mousedown", "1", "mouseup", "1")
    game.wait_for_colour((x, y), PALETTE[answers[double] - 1], "the double-clicked cell")
    # Text2 is read after both presses have been taken in, so it shows what the second one did.
    misses = game.read_text("Text2")
    check(misses == "0", f"a double click counted {misses} misses")
    bells.expect(rung, "a double click with the right colour on a blank cell")

    slow = blanks[1]
    select_colour(game, PALETTE, answers[slow])
    game.click(cell(slow))
    time.sleep(0.6)  # longer than any desktop's double-click interval
    game.click(cell(slow))
    game.wait_for_text("Text2", "1", "the second of two slow clicks to be a miss")
    bells.expect(rung + 1, "two slow clicks with the right colour on a blank cell")
    shot = game.grab()
    check(shot.at(*centre_px(cell(slow))) == PALETTE[answers[slow] - 1], "the first of two slow clicks painted nothing")
    return givens, answers, [double, slow]


def quick_clicks_across_a_seam(game, bells, givens, answers, used):
    """Two quick clicks 4 px apart, on either side of the seam of two blank cells of one block, are one
    click on each: the first with the right colour paints its cell, the second, the wrong colour there,
    is a miss with its bell. The toolkit takes them for a double click, which only a second press on the
    same cell may be."""
    pairs = [k for k in range(81) if k % 3 != 2 and givens[k] == givens[k + 1] == 0 and
             not {k, k + 1} & set(used)]
    check(pairs, "no two neighbouring blank cells of one block left on the board")
    left = pairs[0]
    select_colour(game, PALETTE, answers[left])
    misses = int(game.read_text("Text2"))
    rung = bells.count()
    x0, y0 = game.origin
    x, y, w, h = rect_px(cell(left))
    # The right cell overlaps the left one by its first column, x + w - 1.
    first, second = x + w - 3, x + w + 1
    game.screen.run("xdotool", "mousemove", str(x0 + first), str(y0 + y + h // 2), "mousedown", "1",
                    "mouseup", "1", "sleep", "0.1", "mousemove", str(x0 + second), str(y0 + y + h // 2),
                    "mousedown", "1", "mouseup", "1")
    game.wait_for_colour(centre_px(cell(left)), PALETTE[answers[left] - 1], "the first of the two cells")
    game.wait_for_text("Text2", str(misses + 1), "the click on the second cell to be a miss")
    bells.expect(rung + 1, "a right placement and then a miss on the next cell")
    check(game.grab().at(*centre_px(cell(left + 1))) == BLANK, "the second cell was painted")


def clicks_and_paste(scenario):
    bank = bank_dump(scenario.args.bank_tool) if scenario.args.bank_tool else None
    game = scenario.start_game(JAPANESE_LOCALE)
    bells = BellCounter(scenario.screen.display)
    try:
        pasted_numbers(game, bank)
        board_read = clicks_on_a_cell(game, bells)
        quick_clicks_across_a_seam(game, bells, *board_read)
    finally:
        bells.close()
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its window was closed")


if __name__ == "__main__":
    require_locale("ja_JP.UTF-8")
    sys.exit(Scenario("clicks-and-paste").run(clicks_and_paste))
