#!/usr/bin/env python3
"""Closing the window ends the program at once under Wayland too, also on a machine with few CPUs: the game
is started again and again on two CPUs under one weston, and each time its close button ends it with
status 0 within a second, as on X11. Nothing of the toolkit's own teardown, which waits for its Wayland
event thread, stands between the closed window and the end of the process."""

import os
import subprocess
import sys
import time

from ayatile_e2e import Failure, check, wait_until
from wayland_session import BANNER_COLOUR, BANNER_WIDTH, OUTPUT_SIZE, WaylandScenario

STARTS = 20
CPUS = 2
# The game ends within this many seconds of the click on its close button; a sanitizer build, which checks
# every byte, is given longer.
GONE_WITHIN = 1.0
GONE_WITHIN_SANITIZED = 10.0


def few_cpus():
    """The first CPUS of the CPUs this test may run on; the games started from now on inherit them."""
    allowed = sorted(os.sched_getaffinity(0))
    check(len(allowed) >= CPUS, f"only CPUs {allowed} are available, fewer than {CPUS}")
    os.sched_setaffinity(0, allowed[:CPUS])
    return allowed[:CPUS]


def banner_shown(screen):
    """Whether any window's title banner shows on the screen: the next game is looked for by its banner."""
    shot = screen.grab()
    run = bytes(BANNER_COLOUR) * BANNER_WIDTH
    at = shot.rgb.find(run)
    while at >= 0 and at % 3:
        at = shot.rgb.find(run, at + 1)
    return at >= 0


def close_promptly(scenario):
    cpus = few_cpus()
    within = GONE_WITHIN_SANITIZED if "ASAN_OPTIONS" in os.environ else GONE_WITHIN
    # Built with the sanitizers, the twenty starts check every byte of each start and close, but not for
    # leaks: e2e.wayland looks for those, with the slow unwinder that Mesa's driver needs, which at every
    # allocation of twenty starts took three quarters of this test's time.
    sanitized = None
    if "ASAN_OPTIONS" in os.environ:
        sanitized = {"ASAN_OPTIONS": os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"}
    corner = (scenario.offset[0] + OUTPUT_SIZE[0] - 2, scenario.offset[1] + OUTPUT_SIZE[1] - 2)
    for start in range(1, STARTS + 1):
        # The pointer is left on the close button of the last window, where the next one may open: weston
        # would draw it over the title banner, by which the game's window is found.
        scenario.screen.run("xdotool", "mousemove", *(str(c) for c in corner))
        game = scenario.start_game(sanitized)
        with open(f"/proc/{game.process.pid}/status") as f:
            allowed = next(line.split(":", 1)[1].strip() for line in f if line.startswith("Cpus_allowed_list"))
        check(allowed == ",".join(str(c) for c in cpus) or allowed == f"{cpus[0]}-{cpus[-1]}",
              f"start {start}: the game may run on CPUs {allowed}, not only on {cpus}")
        clicked = time.monotonic()
        try:
            status = game.close_window()
        except Failure as failure:
            raise Failure(f"start {start}: {failure}") from None
        took = time.monotonic() - clicked
        check(took < within, f"start {start}: the game ended {took:.2f} s after its close button was clicked, "
                             f"more than {within:g} s")
        check(status == 0, f"start {start}: the game ended with status {status} when its close button was clicked")
        game.close()
        scenario.games.remove(game)
        wait_until(lambda: not banner_shown(scenario.screen), f"weston to take the window of start {start} away")


if __name__ == "__main__":
    sys.exit(WaylandScenario("wayland-close").run(close_promptly))
