#!/usr/bin/env python3
"""Starts a program on a running sway and reports how long it takes until sway shows its window, how much
memory it peaked at by then, and whether it has loaded the sound library and Mesa's EGL driver: the same
line as first_frame prints on X11.

  sway_window.py SETTLE_MS -- PROGRAM [ARGS...]

SWAYSOCK and WAYLAND_DISPLAY name the compositor. sway shows a window once the program has committed
its first frame to it, and says so on its IPC socket ("new" window event), which is waited for; the
events are subscribed to before the program starts. After SETTLE_MS more milliseconds the program's peak
resident set (VmHWM) is read and its memory map searched, and the program is ended. Prints
"first_frame_ms=<ms> peak_rss_kib=<KiB> libcanberra=<yes|no> mesa_egl=<yes|no>" and exits with 0; a
program that shows no window within 20 seconds, ends early or cannot be measured gives a message on stderr
and exit status 1."""

import json
import os
import select
import signal
import socket
import struct
import subprocess
import sys
import time

MAGIC = b"i3-ipc"
SUBSCRIBE = 2
HEADER = struct.Struct("=6sII")


def fail(message):
    print(f"sway_window: {message}", file=sys.stderr)
    sys.exit(1)


class Ipc:
    """sway's IPC socket: messages of "i3-ipc", length, type and a JSON payload."""

    def __init__(self, path):
        self.connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.connection.connect(path)
        self.data = b""

    def send(self, kind, payload):
        self.connection.sendall(HEADER.pack(MAGIC, len(payload), kind) + payload)

    def read(self, deadline):
        """The next message as (type, payload), or (None, None) if none has come by `deadline`."""
        while True:
            if len(self.data) >= HEADER.size:
                magic, length, kind = HEADER.unpack_from(self.data)
                if magic != MAGIC:
                    fail("sway's IPC socket sent something else than a message")
                if len(self.data) >= HEADER.size + length:
                    payload = self.data[HEADER.size:HEADER.size + length]
                    self.data = self.data[HEADER.size + length:]
                    return kind, json.loads(payload)
            left = deadline - time.monotonic()
            if left <= 0:
                return None, None
            ready, _, _ = select.select([self.connection], [], [], left)
            if ready:
                chunk = self.connection.recv(65536)
                if not chunk:
                    fail("sway closed its IPC socket")
                self.data += chunk


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--" or not sys.argv[1].isdigit():
        print("usage: sway_window.py SETTLE_MS -- PROGRAM [ARGS...]", file=sys.stderr)
        return 2
    settle = int(sys.argv[1]) / 1000
    if not os.environ.get("SWAYSOCK"):
        fail("SWAYSOCK is not set")
    ipc = Ipc(os.environ["SWAYSOCK"])
    try:
        ipc.send(SUBSCRIBE, b'["window"]')
        # sway answers the subscription first: from then on every new window is reported.
        kind, reply = ipc.read(time.monotonic() + 10)
        if kind != SUBSCRIBE or not (reply or {}).get("success"):
            fail(f"sway did not take the subscription to its window events: {reply}")
        start = time.monotonic()
        program = subprocess.Popen(sys.argv[3:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = start + 20
        shown = None
        while shown is None:
            kind, event = ipc.read(min(deadline, time.monotonic() + 0.05))
            if program.poll() is not None:
                fail(f"{sys.argv[3]} ended before its first frame")
            if kind is None:
                if time.monotonic() >= deadline:
                    program.kill()
                    fail(f"{sys.argv[3]} showed no window within 20 s")
                continue
            if event.get("change") == "new" and event.get("container", {}).get("pid") == program.pid:
                shown = time.monotonic()
        ms = (shown - start) * 1000
        time.sleep(settle)
        try:
            with open(f"/proc/{program.pid}/status") as f:
                peak = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
            with open(f"/proc/{program.pid}/maps") as f:
                maps = f.read()
        except (OSError, StopIteration):
            fail(f"cannot read /proc/{program.pid} of {sys.argv[3]}")
        program.send_signal(signal.SIGTERM)
        program.wait()
    finally:
        ipc.connection.close()
    print(f"first_frame_ms={ms:.1f} peak_rss_kib={peak} libcanberra={'yes' if 'libcanberra' in maps else 'no'} "
          f"mesa_egl={'yes' if 'libEGL_mesa' in maps else 'no'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
