#!/usr/bin/env python3
"""Starts the built game in an environment that keeps it from a window (a platform that does not load, a
fontconfig that answers nothing) and checks the one line it says about that on stderr.

With --ends STATUS the game must end by itself with that status, stdout empty and exactly one line on
stderr starting "ayatile: ". With --runs-on the game must say its line and still be running: it is ended
once the line has come. The line must match every --says pattern and none of the --never patterns.

No case reaches a real display: DISPLAY and WAYLAND_DISPLAY are unset unless --set names them, and
XDG_RUNTIME_DIR is a fresh empty folder.

  startup_line.py --game GAME (--ends STATUS | --runs-on) [--set NAME=VALUE]... [--fonts KIND]
                  [--platform-plugins FOLDER:NAME,...] [--says REGEX]... [--never REGEX]..."""

import argparse
import codecs
import locale
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PREFIX = "ayatile: "
# Only bounds a game that hangs before it says anything; every wait below ends on the game's own output.
DEADLINE_SECONDS = 60
LATIN_FACES = "/usr/share/fonts/truetype/dejavu"


def cannot(message):
    print(f"startup_line: {message}", file=sys.stderr)
    sys.exit(1)


def write_fontconfig(folder, font_dir):
    """A configuration whose only font folder is font_dir, with the usual rules and aliases."""
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                  '<fontconfig>\n  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n'
                  f"  <reset-dirs/>\n  <dir>{font_dir}</dir>\n"
                  f"  <cachedir>{os.path.join(folder, 'cache')}</cachedir>\n</fontconfig>\n")
    return config


def font_environment(kind, tmp):
    """FONTCONFIG_* settings for a machine whose fontconfig answers in the given way."""
    if kind == "no-configuration":
        # No configuration file, and a root under which fontconfig's built-in fallback finds no face.
        root = os.path.join(tmp, "sysroot")
        os.mkdir(root)
        return {"FONTCONFIG_FILE": "/etc/fonts/ayatile-no-such.conf", "FONTCONFIG_SYSROOT": root}
    if kind == "no-face":
        empty = os.path.join(tmp, "no-fonts")
        os.mkdir(empty)
        return {"FONTCONFIG_FILE": write_fontconfig(tmp, empty)}
    if kind == "latin-only":
        if not os.path.isdir(LATIN_FACES):
            cannot(f"no {LATIN_FACES}: install fonts-dejavu-core (scripts/install-deps.sh test)")
        return {"FONTCONFIG_FILE": write_fontconfig(tmp, LATIN_FACES)}
    cannot(f"unknown --fonts {kind}")
    return {}


def game_with_platforms(game, platforms, names, tmp):
    """A copy of the game beside a qt.conf under which the toolkit finds only the named platform plugins of
    the folder platforms."""
    plugins = os.path.join(tmp, "plugins", "platforms")
    os.makedirs(plugins)
    for name in names:
        plugin = os.path.join(platforms, f"libq{name}.so")
        if not os.path.exists(plugin):
            cannot(f"no platform plugin {plugin}: install qt6-base-dev (scripts/install-deps.sh)")
        os.symlink(plugin, os.path.join(plugins, os.path.basename(plugin)))
    with open(os.path.join(tmp, "qt.conf"), "w", encoding="utf-8") as conf:
        conf.write(f"[Paths]\nPlugins={os.path.join(tmp, 'plugins')}\n")
    copy = os.path.join(tmp, os.path.basename(game))
    shutil.copy2(game, copy)
    return copy


def read_stderr(game, until_line):
    """What the game writes on stderr: up to and with its first line starting PREFIX when until_line,
    otherwise everything up to its end."""
    said = b""
    deadline = time.monotonic() + DEADLINE_SECONDS
    fd = game.stderr.fileno()
    while True:
        if until_line and any(line.startswith(PREFIX.encode()) for line in said.split(b"\n")[:-1]):
            return said
        remaining = deadline - time.monotonic()
        ready, _, _ = select.select([fd], [], [], max(remaining, 0))
        if not ready:
            game.kill()
            game.wait()
            cannot(f"the game said no line in {DEADLINE_SECONDS} s; it said:\n{said.decode(errors='replace')}")
        part = os.read(fd, 65536)
        if not part:
            return said
        said += part


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True)
    end = parser.add_mutually_exclusive_group(required=True)
    end.add_argument("--ends", type=int, metavar="STATUS")
    end.add_argument("--runs-on", action="store_true")
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable; backslash escapes in VALUE are decoded")
    parser.add_argument("--fonts", choices=["no-configuration", "no-face", "latin-only"])
    parser.add_argument("--platform-plugins", metavar="FOLDER:NAME,...",
                        help="the toolkit's folder of platform plugins and the only ones of it to offer")
    parser.add_argument("--says", action="append", default=[], metavar="REGEX")
    parser.add_argument("--never", action="append", default=[], metavar="REGEX")
    args = parser.parse_args()

    if not os.access(args.game, os.X_OK):
        cannot(f"no game to run at {args.game}")
    try:
        locale.setlocale(locale.LC_ALL, "")
    except locale.Error:
        cannot(f"the locale {os.environ.get('LC_ALL') or os.environ.get('LANG')} is not generated here: "
               "see `locale -a` (Debian package locales, then localedef)")

    with tempfile.TemporaryDirectory() as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM") and not name.startswith("FONTCONFIG_")}
        env["XDG_RUNTIME_DIR"] = runtime
        if args.fonts:
            env.update(font_environment(args.fonts, tmp))
        for setting in args.set:
            name, _, value = setting.partition("=")
            env[name] = codecs.decode(value, "unicode_escape")
        game_path = args.game
        if args.platform_plugins:
            folder, _, names = args.platform_plugins.rpartition(":")
            game_path = game_with_platforms(args.game, folder, names.split(","), tmp)

        game = subprocess.Popen([game_path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=env)
        try:
            said = read_stderr(game, until_line=args.runs_on)
            running = game.poll() is None
        finally:
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
                try:
                    game.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.wait()
            out = game.stdout.read()
            game.stdout.close()
            game.stderr.close()

    text = said.decode("utf-8", errors="replace")
    lines = [line for line in text.splitlines() if line.startswith(PREFIX)]
    failures = []
    if args.runs_on and not running:
        failures.append(f"the game ended with status {game.returncode} instead of playing on")
    if args.ends is not None:
        if game.returncode != args.ends:
            failures.append(f"the game ended with status {game.returncode}, expected {args.ends}")
        if out:
            failures.append(f"the game wrote to stdout: {out!r}")
        if len(lines) != 1:
            failures.append(f"expected one line starting {PREFIX!r}, found {len(lines)}")
    if not lines:
        failures.append(f"no line starting {PREFIX!r}")
    else:
        line = lines[0]
        failures += [f"the line does not match {pattern!r}" for pattern in args.says if not re.search(pattern, line)]
        failures += [f"the line matches {pattern!r}" for pattern in args.never if re.search(pattern, line)]
    if failures:
        for failure in failures:
            print(f"startup_line: {failure}", file=sys.stderr)
        print("stderr of the game:\n" + (text or "(nothing)\n"), file=sys.stderr, end="")
        sys.exit(1)
    print(lines[0])


if __name__ == "__main__":
    main()
