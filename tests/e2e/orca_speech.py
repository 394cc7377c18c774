#!/usr/bin/env python3
"""What Orca itself says while the game is played through actions, in a Japanese locale: Orca runs on the
test's own session bus with its debug log on, and the log holds every line it speaks (SPEECH OUTPUT),
whether or not a speech server is there to voice it. Openbox manages the screen, so that the window
takes the keyboard focus as on a player's desktop. A cell it is moved to is read with its colour; a miss
with its count, the loss and the completion are spoken as they happen, without moving the focus."""

import os
import re
import subprocess
import sys
import threading
import tty

from atspi_desktop import Client, accessibility_session, missing, run_with_atspi

run_with_atspi()

from ayatile_e2e import (JAPANESE_LOCALE, TIMEOUT, TITLE, Failure, Scenario, check, end_process,  # noqa: E402
                         require_locale, run_window_manager, wait_until)

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\{.*\}| voice=.*)?$")

# Orca starts slowly on a loaded machine: Python, its scripts and the whole desktop tree.
ORCA_START_SECONDS = 60


class Orca:
    """Orca on the session of `env`, its preferences under `tmp`. Orca writes its debug log through a
    file that Python buffers unless it is a terminal, so the log goes to a pseudo-terminal that a thread
    here drains line by line: each line is read as soon as Orca writes it."""

    def __init__(self, env, tmp):
        self.out = open(os.path.join(tmp, "orca.out"), "wb")
        self._lines, self._lock = [], threading.Lock()
        master, slave = os.openpty()
        tty.setraw(slave)
        self._reader = threading.Thread(target=self._drain, args=(master,), daemon=True)
        self._reader.start()
        try:
            self.process = subprocess.Popen(
                # Speech and braille off: no speech server is started, no voice heard, and Orca still logs
                # every line it would speak.
                ["orca", "--disable", "speech,braille", "--debug-file", f"/dev/fd/{slave}", "-u",
                 os.path.join(tmp, "orca")],
                env=dict(env, HOME=tmp, **{k: v for k, v in JAPANESE_LOCALE.items() if v}),
                stdout=self.out, stderr=subprocess.STDOUT, pass_fds=(slave,))
        finally:
            os.close(slave)
        self.wait_for_line("Orca to start", lambda line: "Startup complete" in line, timeout=ORCA_START_SECONDS)

    def _drain(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # every writer has gone
                break
            if not chunk:
                break
            pending += chunk
            *whole, pending = pending.split(b"\n")
            with self._lock:
                self._lines.extend(line.decode("utf-8", "replace").rstrip("\r") for line in whole)
        os.close(master)

    def lines(self):
        with self._lock:
            return list(self._lines)

    def spoken(self):
        """Every utterance so far, in order."""
        said = []
        for line in self.lines():
            # SPEECH OUTPUT: 'text' and the voice after it: {...} or nothing
            match = SPEECH.search(line)
            if match:
                said.append(match.group(1))
        return said

    def wait_for_line(self, what, match, timeout=TIMEOUT):
        def found():
            if self.process.poll() is not None:
                raise Failure(f"Orca exited with status {self.process.returncode} while waiting for {what}: "
                              f"{self.output()}")
            return any(match(line) for line in self.lines())
        try:
            wait_until(found, what, timeout=timeout)
        except Failure as failure:
            raise Failure(f"{failure}; Orca's output: {self.output()}; {self.keep_log()}") from None

    def keep_log(self):
        """Leaves Orca's whole debug log beside the screenshot of a failure; says where."""
        path = os.path.abspath("orca-speech-debug.log")
        with open(path, "w") as f:
            f.write("\n".join(self.lines()) + "\n")
        return f"Orca's debug log: {path}"

    def output(self):
        self.out.flush()
        with open(self.out.name, "rb") as f:
            return f.read().decode("utf-8", "replace").strip()[-2000:]

    def wait_to_say(self, what, match, since):
        """Waits until Orca has said something that match() accepts after its first `since` utterances;
        returns what it said."""
        def said():
            return next((text for text in self.spoken()[since:] if match(text)), None)
        try:
            return wait_until(said, f"Orca to say {what}")
        except Failure as failure:
            raise Failure(f"{failure}; it said: {self.spoken()[since:]}; {self.keep_log()}") from None

    def close(self):
        end_process(self.process)
        self.out.close()


def child_named(client, parent, name):
    return next(child for child in client.children(parent) if child.get_name() == name)


def body(s):
    require_locale("ja_JP.UTF-8")
    if subprocess.run(["sh", "-c", "command -v orca"], capture_output=True).returncode != 0:
        missing("orca (package orca)")
    # A window manager gives the window the keyboard focus, which Orca follows.
    with run_window_manager("openbox", s.screen, s.tmp), accessibility_session(s.screen.display, s.tmp) as env:
        orca = Orca(env, s.tmp)
        try:
            play(s, env, orca)
        finally:
            orca.close()


def play(s, env, orca):
    s.start_game(env=dict(JAPANESE_LOCALE, DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"],
                          QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    client = Client(env)
    window = client.window(TITLE)
    board = next(child for child in client.children(window) if child.get_role_name() == "table")
    palette = child_named(client, window, "春の使用する色")
    chips = client.children(child_named(client, window, "解答"))

    mark = len(orca.spoken())
    client.do(child_named(client, window, "問題セット"), "Press")
    orca.wait_to_say("what the set allows", lambda text: text.endswith("お手つきは１０回までです。"), mark)

    # The focus moved to a given cell: Orca reads where it is and which colour it holds.
    cells = client.children(board)
    client.wait_for("the board set", lambda: any(c.get_name().endswith("、問題の色") for c in cells))
    focused = client.Atspi.StateType.FOCUSED
    given = next(c for c in cells if c.get_name().endswith("、問題の色") and not c.get_state_set().contains(focused))
    mark = len(orca.spoken())
    client.do(given, "SetFocus")
    place = given.get_name().split("、")[0]
    heard = orca.wait_to_say(f"the focused cell {place}", lambda text: place in text, mark)
    check("番 " in heard and "問題の色" in heard, f"Orca read the cell as {heard!r}: {orca.spoken()[mark:]}")

    # A placement on a given cell is a miss: spoken with its count, the focus staying on the cell.
    mark = len(orca.spoken())
    client.do(given, "Press")
    orca.wait_to_say("the first miss", lambda text: text.endswith("お手つき 1回目。"), mark)
    for _ in range(9):
        client.do(given, "Press")
    heard = orca.wait_to_say("the loss", lambda text: "やり直し" in text, mark)
    check(heard.endswith("お手つき 10回目。お手つきを１０回したのでやり直しです。"), f"Orca said {heard!r} for the loss")
    check(given.get_state_set().contains(focused), "the misses moved the focus")

    # A new game played to the end through actions: Orca speaks the completion with the time.
    mark = len(orca.spoken())
    client.do(child_named(client, window, "問題セット"), "Press")
    orca.wait_to_say("what the set allows", lambda text: text.endswith("お手つきは１０回までです。"), mark)
    boxes = client.children(palette)
    answer_button = child_named(client, window, "解答を見る")
    client.do(answer_button, "Press")
    client.wait_for("the chips to show", lambda: all("番 " in chip.get_name() for chip in chips))
    answers = {k: int(chips[k].get_name().split("、")[1].split("番")[0]) - 1
               for k, cell in enumerate(cells) if cell.get_name().endswith("、空き")}
    # As a player plays by ear: move to a cell and hear it, pick its colour, press it. Waiting to hear each
    # cell keeps to a player's pace; a flood of moves (or the 81 answers shown at once) makes Orca drop
    # what it is told, as it is built to.
    mark = len(orca.spoken())
    for k, box in answers.items():
        since = len(orca.spoken())
        client.do(cells[k], "SetFocus")
        orca.wait_to_say(f"the cell {k}", lambda text: text.startswith(f"{k // 9 + 1}行{k % 9 + 1}列"), since)
        client.do(boxes[box], "Press")
        client.do(cells[k], "Press")
    heard = orca.wait_to_say("the completion", lambda text: "正解です。時間は" in text, mark)
    check(heard.endswith("でした。"), f"Orca said {heard!r} for the completion")
    check(not any("お手つき" in text for text in orca.spoken()[mark:]), "Orca spoke a miss in a game without one")


if __name__ == "__main__":
    sys.exit(Scenario("orca-speech").run(body, tools=("dbus-daemon", "dbus-send")))
