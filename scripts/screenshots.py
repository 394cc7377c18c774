#!/usr/bin/env python3
"""Takes the two screenshots of the README under Xvfb at 96 dpi, cropped to the window: the window at
start-up, and a game in progress (summer, problem 7, a few cells placed, two misses)."""

import argparse
import os
import re
import sys
import tempfile

from ayatile_e2e import BLANK, SEASONS, Game, Screen, cell, centre_px, require_tools, xvfb


def take(game_path, out_dir, tmp):
    with xvfb() as display:
        screen = Screen(display)
        game = Game(screen, game_path, tmp)
        try:
            game.grab().write_png(os.path.join(out_dir, "screenshot-start.png"))

            palette = SEASONS["summer"]
            game.click("Command6")
            game.wait_for_colour(centre_px("Picture2(0)"), palette[0], "the summer palette")
            game.type_into("Text1", "7")
            game.click("Command1")
            game.wait_for_text("Text2", "0")

            # The answers, from the chips.
            game.click("Command2")
            shot = game.wait_for(lambda s: BLANK not in [s.at(*centre_px(cell(k))) for k in range(81)],
                                 "the chips to show")
            answers = [palette.index(shot.at(*centre_px(cell(k)))) + 1 for k in range(81)]
            game.click("Command2")
            shot = game.wait_for(lambda s: BLANK in [s.at(*centre_px(cell(k))) for k in range(81)],
                                 "the chips to hide")
            blanks = [k for k in range(81) if shot.at(*centre_px(cell(k))) == BLANK]

            # Two misses, then the right colour in the blank cells of the first rows.
            game.click(f"Picture2({answers[blanks[0]] % 9})")
            game.click(cell(blanks[0]), cell(blanks[1]))
            game.wait_for_text("Text2", "2")
            placed = blanks[:14]
            for value in sorted({answers[k] for k in placed}):
                game.click(f"Picture2({value - 1})")
                game.click(*(cell(k) for k in placed if answers[k] == value))
            game.wait_for(lambda s: all(s.at(*centre_px(cell(k))) == palette[answers[k] - 1] for k in placed),
                          "the placed cells")
            # Let the clock show a few seconds of play.
            game.wait_for_text("Text3", re.compile(r" 0: 0: ([5-9]|[1-5][0-9])"), "five seconds of play")
            game.grab().write_png(os.path.join(out_dir, "screenshot-game.png"))
        finally:
            game.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    require_tools("Xvfb", "xdotool", "xclip", "import", "xwininfo")
    with tempfile.TemporaryDirectory(prefix="ayatile-screenshots-") as tmp:
        take(args.game, args.out, tmp)
    print(f"wrote {args.out}/screenshot-start.png and {args.out}/screenshot-game.png")


if __name__ == "__main__":
    sys.exit(main())
