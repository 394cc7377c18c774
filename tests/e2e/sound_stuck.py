#!/usr/bin/env python3
"""A miss under Wayland while the sound server hangs, dies and comes back (see sound_probe). With the
server stopped the game goes on: the clock ticks and ▲ answers, and the misses owed meanwhile are not
played once it continues, whether the game had connected to the server before or not; with no server the game says once why a miss cannot be heard; a server
started again, or restarted between two misses, plays the next miss; and the game closes at once while
its sound waits on a stopped server."""

import sys
import time

from ayatile_e2e import check, wait_until
from sound_probe import (Misses, Recorder, StreamCounter, check_game_said, check_one_sound, require_sound_tools,
                         sound_server, wait_game_says)
from wayland_session import WaylandScenario, box_pixels, require_bank_tool

PROBLEM = 1
# A game held by the sound server never answers; a running one shows a tick of its clock, or a press of
# ▲, well within this.
ANSWER_BOUND = 2.0
# How long a beep may wait before the game drops it, and a margin: the game's figure is one second.
STALE = 1.5
NO_SERVER = "ayatile: a miss cannot be heard: no sound server answers"


def answers_at_once(game, box, what, press=None):
    """Checks that `box` changes within ANSWER_BOUND seconds, after clicking `press` if given."""
    before = box_pixels(box, game.grab())
    if press:
        game.click(press)
    wait_until(lambda: box_pixels(box, game.grab()) != before, what, timeout=ANSWER_BOUND)


def stuck_server(scenario):
    givens, _ = scenario.bank[PROBLEM]
    with sound_server(scenario.tmp) as server:
        record = Recorder(server, scenario.tmp)
        with record("the theme's bell played by paplay") as heard:
            server.play_bell()
        bell = heard[0]

        game = scenario.start_game(server.client_env)
        game.click("Command1")
        game.wait_for(lambda s: game.has_ink("Text2", s), "the set to show the miss count")
        misses = Misses(game, givens)

        # The server stops before the first miss: the game reaches it and gets no answer.
        streams = StreamCounter(server)
        server.pause()
        misses.miss()
        answers_at_once(game, "Text3", "the clock to tick with the sound server stopped")
        answers_at_once(game, "Text1", "▲ to step the number with the sound server stopped", press="Command3")
        owed = misses.miss()
        # Both misses are a second old when the server goes on: neither is played late.
        time.sleep(max(0.0, owed + STALE - time.monotonic()))
        server.resume()
        misses.miss()
        streams.wait_for(1, "the miss after the server went on to be played")
        server.wait_idle("after the misses of the stopped server")
        check(streams.count() == 1, f"{streams.count()} sounds were played for the misses made while the server "
                                    "was stopped and the one after it, expected the last alone")
        streams.close()

        # Now the game holds a connection, on which a play would wait for the server to go on: a miss made
        # while it is stopped is still not played late, and the miss after it is played.
        streams = StreamCounter(server)
        server.pause()
        owed = misses.miss()
        answers_at_once(game, "Text1", "▲ to step the number with the connected sound server stopped",
                        press="Command3")
        time.sleep(max(0.0, owed + STALE - time.monotonic()))
        server.resume()
        misses.miss()
        streams.wait_for(1, "the miss after the connected server went on to be played")
        server.wait_idle("after the miss made while the connected server was stopped")
        check(streams.count() == 1, f"{streams.count()} sounds were played for a miss made while the connected "
                                    "server was stopped and the one after it, expected the last alone")
        streams.close()

        server.kill()
        misses.miss()
        wait_game_says(game, NO_SERVER, "a miss with no sound server")
        misses.miss()

        server.start()
        with record("a miss after the server was started again") as heard:
            misses.miss()
        check_one_sound(heard[0], bell, "a miss after the server was started again")

        # Restarted between two misses: the game's connection is to the server that went.
        server.kill()
        server.start()
        with record("a miss after the server was restarted") as heard:
            misses.miss()
        check_one_sound(heard[0], bell, "a miss after the server was restarted")

        check_game_said(game, NO_SERVER, 1, "after two misses with no sound server")

        # The game closes at once though its sound is held by a stopped server.
        server.pause()
        misses.miss()
        status = game.close_window()
        check(status == 0, f"the game ended with status {status} when its close button was clicked")


if __name__ == "__main__":
    scenario = WaylandScenario("sound-stuck")
    require_sound_tools()
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(stuck_server))
