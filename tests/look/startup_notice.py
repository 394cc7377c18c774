#!/usr/bin/env python3
"""Starts the game as a player would, in the environment it is given (locale, font folders), waits until
it has come up and gone idle, and checks what it said on stderr about the fonts: with --package, exactly
one line starting "ayatile: " that names the package to install; with --quiet, no such line. Either way
the game must still be running: a missing face is no reason to stop."""

import argparse
import locale
import os
import signal
import subprocess
import sys
import tempfile
import time

PREFIX = "ayatile: "


def activity(pid):
    """The state of the main thread (R running, S sleeping, D waiting for the disk...) and the user and
    system time of the whole process, all its threads, in clock ticks."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return fields[0], int(fields[11]) + int(fields[12])


def wait_until_idle(game, quiet_seconds, deadline_seconds):
    """True once the game has sat waiting for events, using no processor time, for quiet_seconds; False
    if it ended first."""
    deadline = time.monotonic() + deadline_seconds
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        if game.poll() is not None:
            return False
        state, ticks = activity(game.pid)
        if ticks != last or state != "S":
            last, since = ticks, time.monotonic()
        elif time.monotonic() - since >= quiet_seconds:
            return True
        time.sleep(0.05)
    raise SystemExit(f"the game was still busy after {deadline_seconds} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    expected = parser.add_mutually_exclusive_group(required=True)
    expected.add_argument("--package", help="the package the one notice line must name")
    expected.add_argument("--quiet", action="store_true", help="no notice line expected")
    parser.add_argument("--deadline", type=float, default=90)
    args = parser.parse_args()

    if not os.access(args.game, os.X_OK):
        sys.exit(f"no game to run at {args.game}")
    # A locale that is not generated would leave the game in C: the run would not be what it claims.
    try:
        locale.setlocale(locale.LC_ALL, "")
    except locale.Error:
        sys.exit(f"the locale {os.environ.get('LC_ALL') or os.environ.get('LANG')} is not generated here: "
                 "see `locale -a` (Debian package locales, then localedef)")
    with tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace") as stderr:
        game = subprocess.Popen([args.game], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=stderr)
        try:
            running = wait_until_idle(game, quiet_seconds=1.0, deadline_seconds=args.deadline)
        finally:
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
                try:
                    game.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.wait()
        stderr.seek(0)
        said = stderr.read()

    env = {name: os.environ.get(name, "") for name in ("LC_ALL", "FONTCONFIG_FILE")}
    failures = []
    if not running:
        failures.append(f"the game ended by itself with status {game.returncode}")
    notices = [line for line in said.splitlines() if line.startswith(PREFIX)]
    if args.quiet and notices:
        failures.append(f"expected no line starting {PREFIX!r}, got {len(notices)}")
    if args.package:
        if len(notices) != 1:
            failures.append(f"expected one line starting {PREFIX!r}, got {len(notices)}")
        elif args.package not in notices[0]:
            failures.append(f"the line does not name the package {args.package}")
    if failures:
        print(f"with {env}:", file=sys.stderr)
        for failure in failures:
            print(f"  {failure}", file=sys.stderr)
        print("stderr of the game:\n" + (said or "(nothing)\n"), file=sys.stderr, end="")
        sys.exit(1)
    print(f"with {env}: {notices[0] if notices else 'no notice'}; the game ran on")


if __name__ == "__main__":
    main()
