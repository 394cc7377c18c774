#!/usr/bin/env python3
"""Runs a command on a private X server, as a window on an X11 desktop is run: Xvfb on a free display
number at 96 dpi, with DISPLAY naming it. The exit status is the command's. Without Xvfb, or without a
file named by --require (a plugin the command is about), it exits 77, which ctest counts as skipped; on CI
(CI set) it fails instead, since there nothing may go unchecked.

  under_xvfb.py [--require FILE]... -- COMMAND [ARGUMENT]..."""

import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile

# The end-to-end harness knows what a real X server asks of the sanitizers.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from ayatile_e2e import sanitizer_options_for_xcb  # noqa: E402

# Xvfb reports its display number at once; this only bounds a server that hangs.
START_SECONDS = 60


def cannot_run(message):
    print(f"under_xvfb: {message}", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") else 77)


def start_xvfb():
    """Xvfb on the first free display number; returns the process and the DISPLAY value."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], START_SECONDS)
            part = os.read(read_end, 16) if ready else b""
            if not part:
                server.kill()
                server.wait()
                print("under_xvfb: Xvfb did not report its display number", file=sys.stderr)
                sys.exit(1)
            number += part
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--require", action="append", default=[], metavar="FILE")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command to run")
    if shutil.which("Xvfb") is None:
        cannot_run("Xvfb is not installed (Debian package xvfb)")
    for required in args.require:
        if not os.path.exists(required):
            cannot_run(f"{required} is not installed")

    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            env = dict(os.environ, DISPLAY=display)
            if "ASAN_OPTIONS" in env:
                sanitizer_options_for_xcb(env, tmp)
            return subprocess.run(command, env=env).returncode
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
