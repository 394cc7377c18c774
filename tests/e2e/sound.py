#!/usr/bin/env python3
"""What a miss sounds like, heard through a real sound server (see sound_probe). Under Wayland a miss
plays the sound theme's bell, once, and a right placement plays nothing; the sound library is not loaded
before the first miss. Under X11 the bell is the X server's, so a miss plays nothing through the sound
server."""

import sys

from ayatile_e2e import SEASONS, BellCounter, Game, Screen, cell, centre_px, check, xvfb
from sound_probe import (SOUND_LIBRARY, Recorder, StreamCounter, check_one_sound, check_silent,
                         require_sound_tools, sound_server)
from wayland_session import WaylandScenario, box_pixels, loaded, require_bank_tool, select_colour

PROBLEM = 1  # the number box shows 1 at start-up


def under_wayland(scenario, record, bell, givens, answers):
    game = scenario.start_game(scenario.server.client_env)
    palette = SEASONS["spring"]
    check(not loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is loaded at start-up")

    game.click("Command1")
    shot = game.wait_for(lambda s: game.has_ink("Text2", s), "the set to show the miss count")
    no_misses = box_pixels("Text2", shot)
    blanks = [k for k in range(81) if givens[k] == 0]
    right, wrong = blanks[0], blanks[-1]

    select_colour(game, answers[right])
    with record("a right placement under Wayland", heard=False) as heard:
        game.click(cell(right))
        game.wait_for_colour(centre_px(cell(right)), palette[answers[right] - 1], "the right colour")
    check_silent(heard[0], "a right placement under Wayland")
    check(box_pixels("Text2", game.grab()) == no_misses, "the right placement counted a miss")
    check(not loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is loaded before the first miss")

    select_colour(game, answers[wrong] % 9 + 1)
    one_miss = None
    for n, what in ((1, "the first miss under Wayland"), (2, "the second miss under Wayland")):
        before = one_miss or no_misses
        with record(what) as heard:
            game.click(cell(wrong))
            shot = game.wait_for(lambda s: box_pixels("Text2", s) != before, f"the miss count to count miss {n}")
        one_miss = box_pixels("Text2", shot)
        check_one_sound(heard[0], bell, what)
        check(loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is not loaded after {what}")
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its close button was clicked")


def under_x11(scenario, record):
    """The same miss on a plain X server: the X bell rings, the sound server hears nothing."""
    with xvfb() as display:
        screen = Screen(display)
        screen.env.update(scenario.server.client_env)
        game = Game(screen, scenario.executable, scenario.tmp)
        scenario.games.append(game)  # its output goes with a failure's report
        bells = BellCounter(display)
        streams = StreamCounter(scenario.server)
        try:
            game.click("Command1")
            game.wait_for_text("Text2", "0", "the set to show no misses")
            select_colour(game, 1)
            with record("a miss under X11", heard=False) as heard:
                # A given cell: any click on it is a miss.
                game.click(cell(scenario.first_given))
                game.wait_for_text("Text2", "1", "the miss to be counted")
            bells.expect(1, "a miss under X11")
            check_silent(heard[0], "a miss under X11")
            check(streams.count() == 0, f"a miss under X11 played {streams.count()} streams on the sound server")
            check(not loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is loaded under X11")
            status = game.close_window()
            check(status == 0, f"the game ended with status {status} when its window was closed")
        finally:
            streams.close()
            bells.close()
            game.close()


def sound(scenario):
    givens, answers = scenario.bank[PROBLEM]
    scenario.first_given = next(k for k in range(81) if givens[k])

    with sound_server(scenario.tmp) as server:
        scenario.server = server
        record = Recorder(server, scenario.tmp)
        with record("nothing", heard=False) as heard:
            pass
        check_silent(heard[0], "the silence fed to the sink")
        with record("the theme's bell played by paplay") as heard:
            server.play_bell()
        bell = heard[0]
        check_one_sound(bell, bell, "the theme's bell played by paplay")

        under_wayland(scenario, record, bell, givens, answers)
        under_x11(scenario, record)


if __name__ == "__main__":
    scenario = WaylandScenario("sound")
    require_sound_tools("xclip")
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(sound))
