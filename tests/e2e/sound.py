#!/usr/bin/env python3
"""What a miss sounds like, heard through a real sound server: a private PulseAudio whose only sink is a
null sink, its monitor recorded during each move and measured. Under Wayland a miss plays the sound
theme's bell, once, and a right placement plays nothing; the sound library is not loaded before the first
miss. Under X11 the bell is the X server's, so a miss plays nothing through the sound server."""

import contextlib
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import wave

from ayatile_e2e import (SEASONS, TIMEOUT, Failure, Game, Screen, cell, centre_px, check, end_process,
                         require_tools, wait_until, xvfb)
from wayland_session import WaylandScenario, box_pixels, loaded, require_bank_tool, select_colour

PROBLEM = 1  # the number box shows 1 at start-up
THEME_BELL = "/usr/share/sounds/freedesktop/stereo/bell.oga"
RATE, CHANNELS = 44100, 2
QUIET_PEAK = 0.01       # full scale is 1; silence fed through the null sink measures 0
LOUD_PEAK = 0.05        # the theme's bell played at full volume peaks near 0.3
AFTER_MOVE = 0.8        # seconds recorded after the screen shows a move's result: the bell lasts 0.14 s
SOUND_LIBRARY = "libcanberra.so"


# ---------------------------------------------------------------------------------------------------
# The sound server.

@contextlib.contextmanager
def sound_server(tmp):
    """A private PulseAudio with one null sink, "probe", the default sink, and a client that plays
    silence into it, so that its monitor delivers samples all the time and a recording of nothing has a
    length. Yields the environment its clients need.

    PulseAudio run as root warns that it is meant for --system mode but runs as a user daemon all the
    same when HOME and XDG_RUNTIME_DIR are its own (on Debian 12, as on a developer's account). -n
    leaves out the default configuration (no sound card, no D-Bus, no session modules) and -F loads
    only the script below; the socket takes anonymous clients, so no cookie is read or written."""
    home = tempfile.mkdtemp(prefix="pulse-home-", dir=tmp)
    runtime = tempfile.mkdtemp(prefix="pulse-run-", dir=tmp)
    socket = os.path.join(runtime, "native")
    script = os.path.join(home, "probe.pa")
    with open(script, "w") as f:
        f.write("load-module module-null-sink sink_name=probe rate=%d channels=%d\n" % (RATE, CHANNELS))
        f.write(f"load-module module-native-protocol-unix socket={socket} auth-anonymous=1\n")
        f.write("set-default-sink probe\n")
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER",
                           "PULSE_SINK", "PULSE_SOURCE", "PULSE_COOKIE")}
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    log_path = os.path.join(home, "pulseaudio.log")
    with open(log_path, "wb") as log:
        server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "--disallow-exit",
             "--use-pid-file=no", "--log-target=stderr", "--log-level=error", "-F", script],
            env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    client_env = dict(env, PULSE_SERVER=f"unix:{socket}")
    feeder = None
    try:
        def answering():
            if server.poll() is not None:
                with open(log_path, "rb") as f:
                    output = f.read().decode("utf-8", "replace").strip()
                raise Failure(f"pulseaudio exited with status {server.returncode}; its output:\n{output}")
            return subprocess.run(["pactl", "info"], env=client_env, capture_output=True, timeout=5).returncode == 0

        wait_until(answering, "pulseaudio to answer on its socket", interval=0.1)
        feeder = subprocess.Popen(["pacat", "--playback", "--raw", f"--rate={RATE}", f"--channels={CHANNELS}",
                                   "--format=s16le", "--latency-msec=50", "/dev/zero"],
                                  env=client_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        yield {"PULSE_SERVER": client_env["PULSE_SERVER"]}
    finally:
        for process in (feeder, server):
            if process is not None:
                end_process(process)


class Sound:
    """One recording of the null sink's monitor, measured by sox, and its loud stretches counted."""

    def __init__(self, path):
        self.path = path
        out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
        check(out.returncode == 0, f"sox cannot read {path}: {out.stderr.strip()}")

        def figure(name):
            match = re.search(name + r":\s+(-?[\d.]+)", out.stderr)
            check(match, f"sox stat printed no {name!r} for {path}:\n{out.stderr}")
            return float(match.group(1))

        self.length = figure(r"Length \(seconds\)")
        self.peak = max(figure("Maximum amplitude"), -figure("Minimum amplitude"))
        self.rms = figure(r"RMS\s+amplitude")
        self.bursts = self._bursts()

    def _bursts(self, window=0.01, gap=0.1):
        """How many separate sounds the recording holds: runs of 10 ms windows peaking above QUIET_PEAK,
        apart by at least `gap` seconds of quiet."""
        with wave.open(self.path) as w:
            check(w.getsampwidth() == 2, f"{self.path} is not 16-bit")
            frames = w.readframes(w.getnframes())
            channels, rate = w.getnchannels(), w.getframerate()
        samples = memoryview(frames).cast("h")
        step = int(rate * window) * channels
        loud = [max(map(abs, samples[i:i + step])) > QUIET_PEAK * 32768 for i in range(0, len(samples), step)]
        bursts, quiet = 0, gap / window
        for is_loud in loud:
            if is_loud:
                bursts += quiet >= gap / window
                quiet = 0
            else:
                quiet += 1
        return bursts

    def __str__(self):
        return (f"{self.length:.2f} s, peak {self.peak:.4f}, RMS {self.rms:.5f}, "
                f"{self.bursts} sound{'s' if self.bursts != 1 else ''}")


class Recorder:
    def __init__(self, env, tmp):
        self.env = dict(os.environ, **env)
        self.tmp = tmp
        self.count = 0

    @contextlib.contextmanager
    def __call__(self, what):
        """Records the monitor from before the body runs until AFTER_MOVE seconds after it; the
        measured Sound is put in the yielded list."""
        self.count += 1
        path = os.path.join(self.tmp, f"sound-{self.count}.wav")
        recorder = subprocess.Popen(["parecord", "--device=probe.monitor", "--file-format=wav", "--latency-msec=20",
                                     f"--rate={RATE}", f"--channels={CHANNELS}", "--format=s16le", path],
                                    env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        result = []
        try:
            # Samples flow once the stream is connected: the file grows past its header.
            wait_until(lambda: recorder.poll() is None and os.path.exists(path) and os.path.getsize(path) > 4096,
                       f"parecord to record ({what})")
            yield result
            time.sleep(AFTER_MOVE)
        finally:
            if recorder.poll() is None:
                recorder.send_signal(signal.SIGINT)  # parecord writes the WAV header's lengths on SIGINT
            try:
                _, errors = recorder.communicate(timeout=5)
            except subprocess.TimeoutExpired:
                recorder.kill()
                recorder.communicate()
                raise Failure(f"parecord did not stop ({what})") from None
        check(recorder.returncode == 0, f"parecord failed ({what}): {errors.decode(errors='replace').strip()}")
        sound = Sound(path)
        check(sound.length >= AFTER_MOVE * 0.8, f"the recording {what} is only {sound.length:.2f} s long")
        print(f"{what}: {sound}")
        result.append(sound)


def check_silent(sound, what):
    check(sound.peak <= QUIET_PEAK, f"{what} made a sound: {sound}")


def check_one_bell(sound, bell, what):
    check(sound.peak >= LOUD_PEAK, f"{what} made no sound: {sound}")
    check(sound.bursts == 1, f"{what} made {sound.bursts} sounds: {sound}")
    # Two bells started together would add up to twice the theme's bell played on its own.
    check(sound.peak <= bell.peak * 1.5, f"{what} is louder than one bell ({bell}): {sound}")


# ---------------------------------------------------------------------------------------------------
# The moves.

def under_wayland(scenario, record, bell, givens, answers):
    game = scenario.start_game(scenario.sound_env)
    palette = SEASONS["spring"]
    check(not loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is loaded at start-up")

    game.click("Command1")
    shot = game.wait_for(lambda s: game.has_ink("Text2", s), "the set to show the miss count")
    no_misses = box_pixels("Text2", shot)
    blanks = [k for k in range(81) if givens[k] == 0]
    right, wrong = blanks[0], blanks[-1]

    select_colour(game, answers[right])
    with record("a right placement under Wayland") as heard:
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
        check_one_bell(heard[0], bell, what)
        check(loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is not loaded after {what}")
    status = game.close_window()
    check(status == 0, f"the game ended with status {status} when its close button was clicked")


def under_x11(scenario, record):
    """The same miss on a plain X server: the X bell rings, the sound server hears nothing."""
    with xvfb() as display:
        screen = Screen(display)
        screen.env.update(scenario.sound_env)
        game = Game(screen, scenario.executable, scenario.tmp)
        scenario.games.append(game)  # its output goes with a failure's report
        try:
            game.click("Command1")
            game.wait_for_text("Text2", "0", "the set to show no misses")
            select_colour(game, 1)
            with record("a miss under X11") as heard:
                # A given cell: any click on it is a miss.
                game.click(cell(scenario.first_given))
                game.wait_for_text("Text2", "1", "the miss to be counted")
            check_silent(heard[0], "a miss under X11")
            check(not loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is loaded under X11")
            status = game.close_window()
            check(status == 0, f"the game ended with status {status} when its window was closed")
        finally:
            game.close()


def require_sound_tools():
    require_tools("pulseaudio", "pactl", "pacat", "parecord", "paplay", "sox", "xclip")
    if not os.path.exists(THEME_BELL):
        print(f"missing sound theme: {THEME_BELL} (sound-theme-freedesktop)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


def sound(scenario):
    givens, answers = scenario.bank[PROBLEM]
    scenario.first_given = next(k for k in range(81) if givens[k])

    with sound_server(scenario.tmp) as env:
        scenario.sound_env = env
        record = Recorder(env, scenario.tmp)
        with record("nothing") as heard:
            pass
        check_silent(heard[0], "the silence fed to the sink")
        with record("the theme's bell played by paplay") as heard:
            subprocess.run(["paplay", THEME_BELL], env=record.env, check=True, timeout=TIMEOUT)
        bell = heard[0]
        check_one_bell(bell, bell, "the theme's bell played by paplay")

        under_wayland(scenario, record, bell, givens, answers)
        under_x11(scenario, record)


if __name__ == "__main__":
    scenario = WaylandScenario("sound")
    require_sound_tools()
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(sound))
