#!/usr/bin/env python3
"""Two whole games, played with the pointer and the keyboard: one in summer to completion, one in autumn
to ten misses, with the bells the game rings on the way counted. The answers are read from the game's own
answer chips and, when the bank tool is built, checked against the bank it prints."""

import sys
import time

from ayatile_e2e import (BLANK, BLOCK_LINE, SEASON_BUTTONS, SEASONS, SELECTED_AT_START, STATUS_BACK, BellCounter,
                         RunningClock, Scenario, bank_dump, cell, cell_rim_px, centre_px, check, describe, ink_rows,
                         status_line_px)

BLOCK_LINE_POINTS = {  # the middle of each block line, in client pixels, clear of the crossings
    "Picture6(0)": (70, 20), "Picture6(1)": (70, 148), "Picture6(2)": (70, 276), "Picture6(3)": (70, 404),
    "Picture5(1)": (20, 70), "Picture5(0)": (148, 70), "Picture5(2)": (276, 70), "Picture5(3)": (404, 70),
}


def choose_season(game, season):
    game.click(SEASON_BUTTONS[season])
    game.wait_for(lambda shot: all(game.colour_of(f"Picture2({k})", shot) == colour
                                   for k, colour in enumerate(SEASONS[season])),
                  f"the palette boxes to show the {season} colours")


def select_colour(game, palette, value):
    """Presses the palette box of colour value `value` (1 to 9) and waits for the selected-colour window."""
    game.click(f"Picture2({value - 1})")
    game.wait_for_colour(centre_px("Picture2(9)"), palette[value - 1], "the selected-colour window")


def set_problem(game, number, paste=False):
    """Writes the number into Text1 and presses the set button; returns the clock the set started."""
    (game.paste_into if paste else game.type_into)("Text1", number)
    game.wait_for_text("Text1", number)
    clock = RunningClock()
    game.click("Command1")
    game.wait_for_text("Text2", "0", "the set to reset the misses")
    game.wait_for_text("Text3", clock, "the clock to start from 0")
    return clock


def status_lines(shot):
    return ink_rows(shot, status_line_px(), STATUS_BACK)


def status_image(shot):
    return shot.crop(*status_line_px()).rgb


def read_board(game, palette, shot, point_of):
    """Colour values 1 to 9 shown at point_of(k) for every cell k, 0 for blank grey."""
    values = []
    for k in range(81):
        colour = shot.at(*point_of(k))
        if colour == BLANK:
            values.append(0)
        else:
            check(colour in palette, f"cell {k} shows {describe(colour)}, which is no palette colour")
            values.append(palette.index(colour) + 1)
    return values


def check_solution(answers):
    groups = [[r * 9 + c for c in range(9)] for r in range(9)] + [[r * 9 + c for r in range(9)] for c in range(9)]
    groups += [[(3 * (b // 3) + i // 3) * 9 + 3 * (b % 3) + i % 3 for i in range(9)] for b in range(9)]
    for group in groups:
        check(sorted(answers[k] for k in group) == list(range(1, 10)),
              f"the answer chips of cells {group} do not hold every colour once")


def reveal_answers(game, palette, givens):
    """Shows the chips, reads every cell's answer from its chip, hides them again."""
    blanks = [k for k in range(81) if givens[k] == 0]
    game.click("Command2")
    shot = game.wait_for(lambda s: all(s.at(*centre_px(cell(k))) != BLANK for k in blanks),
                         "the answer chips to show")
    answers = read_board(game, palette, shot, lambda k: centre_px(cell(k)))
    rims = read_board(game, palette, shot, cell_rim_px)
    check(rims == givens, "showing the chips changed the cells around them")
    for k in range(81):
        check(givens[k] in (0, answers[k]), f"the chip of given cell {k} holds another colour than the cell")
    check_solution(answers)
    game.click("Command2")
    game.wait_for(lambda s: all(s.at(*centre_px(cell(k))) == BLANK for k in blanks), "the chips to hide")
    return answers


def check_set_board(game, palette, bank, number):
    """The board just after a set: givens in the palette, blanks grey, block lines pale blue. Returns the
    givens and answers read from the screen."""
    shot = game.grab()
    for line, point in BLOCK_LINE_POINTS.items():
        check(shot.at(*point) == BLOCK_LINE, f"block line {line} shows {describe(shot.at(*point))}")
    givens = read_board(game, palette, shot, lambda k: centre_px(cell(k)))
    check(17 <= givens.count(0) < 81 and givens.count(0) <= 64, f"{81 - givens.count(0)} givens on the board")
    answers = reveal_answers(game, palette, givens)
    if bank:
        check(givens == bank[number][0], f"the board of problem {number} is not its given record")
        check(answers == bank[number][1], f"the chips of problem {number} are not its answer record")
    return givens, answers


def game_to_completion(scenario, game, bank, bells):
    palette = SEASONS["summer"]
    choose_season(game, "summer")
    check(game.colour_of("Picture2(9)") == SELECTED_AT_START, "the season change recoloured the selected colour")
    clock = set_problem(game, "12")
    bells.expect(0, "a season and a set")
    after_set = game.grab()
    check(len(status_lines(after_set)) == 1, "the status line after a set is not one line of text")
    givens, answers = check_set_board(game, palette, bank, 12)
    blanks = [k for k in range(81) if givens[k] == 0]

    # A wrong colour on a blank cell, and the right colour on a given cell: two misses, nothing painted.
    first = blanks[0]
    select_colour(game, palette, answers[first] % 9 + 1)
    game.click(cell(first))
    game.wait_for_text("Text2", "1")
    bells.expect(1, "a wrong colour on a blank cell")
    given = next(k for k in range(81) if givens[k])
    select_colour(game, palette, givens[given])
    game.click(cell(given))
    game.wait_for_text("Text2", "2")
    bells.expect(2, "the right colour on a given cell")
    shot = game.grab()
    check(shot.at(*centre_px(cell(first))) == BLANK, "a wrong colour painted the cell")

    # Every blank but the last, colour by colour; each right placement shows the palette colour exactly.
    last = blanks[-1]
    for value in range(1, 10):
        targets = [k for k in blanks if answers[k] == value and k != last]
        if not targets:
            continue
        select_colour(game, palette, value)
        game.click(*(cell(k) for k in targets))
        game.wait_for(lambda s: all(s.at(*centre_px(cell(k))) == palette[value - 1] and
                                    s.at(*cell_rim_px(k)) == palette[value - 1] for k in targets),
                      f"the cells of colour {value} to be painted")
    check(game.read_text("Text2") == "2", "a right placement counted a miss")
    bells.expect(2, "right placements on every blank cell but one")

    # The right colour on a cell already filled is a miss too.
    filled = blanks[0]
    select_colour(game, palette, answers[filled])
    game.click(cell(filled))
    game.wait_for_text("Text2", "3")
    bells.expect(3, "the right colour on a filled cell")
    shot = game.grab()
    check(status_image(shot) == status_image(after_set), "the status line changed during play")
    check(clock.fullmatch(game.read_text("Text3")), "the clock is not running during play")

    # The last blank: completion in the same click, the clock text emptied, a new message.
    select_colour(game, palette, answers[last])
    game.click(cell(last))
    game.wait_for_colour(centre_px(cell(last)), palette[answers[last] - 1], "the last cell")
    game.wait_for_text("Text3", "", "the completion to empty the clock text")
    done = game.grab()
    check(read_board(game, palette, done, lambda k: centre_px(cell(k))) == answers,
          "the finished board is not the answer")
    check(status_image(done) != status_image(after_set), "completion left the status line as it was")
    check(len(status_lines(done)) >= 1, "completion left the status line empty")
    check(game.read_text("Text2") == "3", "completion changed the miss count")
    bells.expect(4, "completion")
    # The clock has stopped: a tick would write the time back into the emptied box.
    time.sleep(1.5)
    check(game.read_text("Text3") == "", "the clock ticked on after completion")

    # A click after completion is a miss and announces completion again: two bells, the same message.
    game.click(cell(blanks[0]))
    game.wait_for_text("Text2", "4")
    bells.expect(6, "a click after completion")
    again = game.grab()
    check(status_image(again) == status_image(done), "a click after completion changed the message")
    check(read_board(game, palette, again, lambda k: centre_px(cell(k))) == answers,
          "a click after completion changed the board")
    return status_image(after_set), status_image(done)


def game_to_ten_misses(scenario, game, bank, bells, set_message, done_message):
    palette = SEASONS["autumn"]
    choose_season(game, "autumn")
    # Full-width digits, as a Japanese input method writes them.
    rung = bells.count()
    clock = set_problem(game, "９９", paste=True)
    check(status_image(game.grab()) == set_message, "the set message differs from the first game's")
    givens, answers = check_set_board(game, palette, bank, 99)
    blanks = [k for k in range(81) if givens[k] == 0]
    target = blanks[len(blanks) // 2]
    select_colour(game, palette, answers[target] % 9 + 1)
    for misses in range(1, 10):
        game.click(cell(target))
        game.wait_for_text("Text2", str(misses))
    bells.expect(rung + 9, "nine misses")
    check(clock.fullmatch(game.read_text("Text3")), "the clock stopped before the tenth miss")

    game.click(cell(blanks[0]))
    game.wait_for_text("Text2", "10")
    game.wait_for_text("Text3", "", "the tenth miss to empty the clock text")
    bells.expect(rung + 10, "the tenth miss")
    lost = game.grab()
    check(status_image(lost) not in (set_message, done_message), "the tenth miss did not change the message")
    check(len(status_lines(lost)) >= 1, "the tenth miss left the status line empty")

    # After the loss a click judges nothing, even with the right colour on a blank cell: the cell stays
    # blank, the count stays, and the clock text comes back frozen.
    select_colour(game, palette, answers[target])
    game.click(cell(target))
    frozen = game.wait_for_text("Text3", clock, "the frozen time to come back")
    shot = game.grab()
    check(shot.at(*centre_px(cell(target))) == BLANK, "a click after the tenth miss painted a cell")
    check(game.read_text("Text2") == "10", "a click after the tenth miss counted")
    bells.expect(rung + 10, "a click after the tenth miss")
    check(status_image(shot) == status_image(lost), "a click after the tenth miss changed the message")
    time.sleep(1.5)
    check(game.read_text("Text3") == frozen, "the clock ticked on after the tenth miss")


def whole_game(scenario):
    bank = bank_dump(scenario.args.bank_tool) if scenario.args.bank_tool else None
    game = scenario.start_game()
    bells = BellCounter(scenario.screen.display)
    try:
        set_message, done_message = game_to_completion(scenario, game, bank, bells)
        game_to_ten_misses(scenario, game, bank, bells, set_message, done_message)
    finally:
        bells.close()
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its window was closed")


if __name__ == "__main__":
    sys.exit(Scenario("whole-game").run(whole_game))
