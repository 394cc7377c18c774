"""A sound server to hear the game through: a private PulseAudio whose only sink is a null sink, its
monitor recorded and measured, the streams played into it counted. Each wait is for an event (a sample
recorded, a stream announced, the sink gone idle), with TIMEOUT as the bound on failure, so that a slow
or busy machine passes as a fast one does."""

import array
import contextlib
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

from ayatile_e2e import TIMEOUT, BellCounter, Failure, cell, check, end_process, require_tools, wait_until
from wayland_session import box_pixels, loaded

THEME_BELL = "/usr/share/sounds/freedesktop/stereo/bell.oga"
RATE, CHANNELS = 44100, 2
QUIET_PEAK = 0.01       # full scale is 1; silence fed through the null sink measures 0
LOUD_PEAK = 0.05        # the theme's bell played at full volume peaks near 0.3
WINDOW = 0.01           # seconds: the recording is judged loud or quiet in windows this long
GAP = 0.1               # seconds of quiet that part one sound from the next
QUIET_AFTER = 0.4       # seconds of quiet after a sound that end its recording: the bell lasts 0.14 s
AFTER_MOVE = 0.8        # seconds recorded after a move that is to make no sound
FRAME_BYTES = 2 * CHANNELS
SOUND_LIBRARY = "libcanberra.so"


def require_sound_tools(*more):
    require_tools("pulseaudio", "pactl", "pacat", "parec", "paplay", "sox", *more)
    if not os.path.exists(THEME_BELL):
        print(f"missing sound theme: {THEME_BELL} (sound-theme-freedesktop)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


# ---------------------------------------------------------------------------------------------------
# The sound server.

class SoundServer:
    """A private PulseAudio with one null sink, "probe", the default sink, and a client that plays
    silence into it, so that its monitor delivers samples all the time and a recording of nothing has a
    length. It can be stopped (SIGSTOP) and continued, killed, and started again on the same socket, as a
    player's server is when it hangs, crashes or restarts. `client_env` is what its clients need.

    PulseAudio run as root warns that it is meant for --system mode but runs as a user daemon all the
    same when HOME and XDG_RUNTIME_DIR are its own (on Debian 12, as on a developer's account). -n
    leaves out the default configuration (no sound card, no D-Bus, no session modules) and -F loads
    only the script below; the socket takes anonymous clients, so no cookie is read or written."""

    def __init__(self, tmp):
        self.home = tempfile.mkdtemp(prefix="pulse-home-", dir=tmp)
        runtime = tempfile.mkdtemp(prefix="pulse-run-", dir=tmp)
        self.socket = os.path.join(runtime, "native")
        self.script = os.path.join(self.home, "probe.pa")
        with open(self.script, "w") as f:
            f.write("load-module module-null-sink sink_name=probe rate=%d channels=%d\n" % (RATE, CHANNELS))
            f.write(f"load-module module-native-protocol-unix socket={self.socket} auth-anonymous=1\n")
            f.write("set-default-sink probe\n")
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER",
                                    "PULSE_SINK", "PULSE_SOURCE", "PULSE_COOKIE")}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.client_env = {"PULSE_SERVER": f"unix:{self.socket}"}
        self.tool_env = dict(self.env, **self.client_env)
        self.log_path = os.path.join(self.home, "pulseaudio.log")
        self.server = self.feeder = None

    def start(self):
        with open(self.log_path, "ab") as log:
            self.server = subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "--disallow-exit",
                 "--use-pid-file=no", "--log-target=stderr", "--log-level=error", "-F", self.script],
                env=self.env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

        def answering():
            if self.server.poll() is not None:
                with open(self.log_path, "rb") as f:
                    output = f.read().decode("utf-8", "replace").strip()
                raise Failure(f"pulseaudio exited with status {self.server.returncode}; its output:\n{output}")
            return self.pactl("info").returncode == 0

        wait_until(answering, "pulseaudio to answer on its socket", interval=0.1)
        self.feeder = subprocess.Popen(["pacat", "--playback", "--raw", f"--rate={RATE}", f"--channels={CHANNELS}",
                                        "--format=s16le", "--latency-msec=50", "/dev/zero"],
                                       env=self.tool_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self.streams() == 1, "the silence to be fed to the sink")

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.tool_env, capture_output=True, timeout=TIMEOUT)

    def play(self, path):
        """Plays a sound file with paplay, as the reference for what the game plays."""
        subprocess.run(["paplay", path], env=self.tool_env, check=True, timeout=TIMEOUT)

    def play_bell(self):
        self.play(THEME_BELL)

    def streams(self):
        """How many streams play into the sink now, the silence fed to it included."""
        return len(self.pactl("list", "short", "sink-inputs").stdout.splitlines())

    def wait_idle(self, what):
        """Waits until no stream but the silence plays: every sound played before has ended."""
        wait_until(lambda: self.streams() == 1, f"the sink to be idle ({what})")

    def pause(self):
        os.kill(self.server.pid, signal.SIGSTOP)

    def resume(self):
        os.kill(self.server.pid, signal.SIGCONT)

    def kill(self):
        """Ends the server at once, as a crash does; its clients lose their connections."""
        os.kill(self.server.pid, signal.SIGKILL)
        self.server.wait()
        end_process(self.feeder)

    def stop(self):
        for process in (self.feeder, self.server):
            if process is not None and process.poll() is None:
                os.kill(process.pid, signal.SIGCONT)  # a stopped process takes SIGTERM only once continued
                end_process(process)


@contextlib.contextmanager
def sound_server(tmp):
    server = SoundServer(tmp)
    try:
        server.start()
        yield server
    finally:
        server.stop()


class StreamCounter:
    """Counts the streams that start playing into the sound server's sink from the moment it is made,
    from the events `pactl subscribe` prints: every sound the game plays is one stream."""

    def __init__(self, server):
        self.server = server
        self.lines = []
        self.process = subprocess.Popen(["pactl", "subscribe"], env=server.tool_env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

        # The subscription is in place once a change made after it is announced.
        def subscribed():
            for volume in ("99%", "100%"):
                server.pactl("set-sink-volume", "probe", volume)
            deadline = time.monotonic() + 0.5
            while time.monotonic() < deadline:
                if any(re.fullmatch(r"Event 'change' on sink #\d+", line) for line in list(self.lines)):
                    return True
                time.sleep(0.02)
            return False

        wait_until(subscribed, "pactl subscribe to report the sink's events")

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.strip())

    def count(self):
        return sum(1 for line in list(self.lines) if re.fullmatch(r"Event 'new' on sink-input #\d+", line))

    def wait_for(self, n, what):
        wait_until(lambda: self.count() >= n, what)

    def close(self):
        end_process(self.process)


# ---------------------------------------------------------------------------------------------------
# Recordings.

class Sound:
    """One recording of the sink's monitor (raw 16-bit samples), measured by sox, and its loud stretches
    found: how many sounds it holds, how long the longest lasts and its pitch."""

    def __init__(self, path, what):
        self.path, self.what = path, what
        raw = ["-t", "raw", "-r", str(RATE), "-c", str(CHANNELS), "-e", "signed", "-b", "16"]
        self.stat = lambda *trim: _sox_stat(raw + [path], trim, what)
        figures = self.stat()
        self.length, self.peak, self.rms = figures["length"], figures["peak"], figures["rms"]
        self.stretches = loud_stretches(read_samples(path))
        self.bursts = len(self.stretches)
        self.frequency = None
        self.loud = 0.0
        if self.stretches:
            start, end = max(self.stretches, key=lambda s: s[1] - s[0])
            self.loud = (end - start) * WINDOW
            # The pitch of the middle of the longest sound, clear of its attack and its fade, from one
            # channel (sox's figure for two channels is not the tone's).
            middle = start * WINDOW + self.loud * 0.25
            self.frequency = self.stat("remix", "1", "trim", f"{middle:.3f}",
                                       f"{max(self.loud * 0.5, WINDOW):.3f}")["frequency"]

    def __str__(self):
        pitch = f", {self.frequency:.0f} Hz" if self.frequency else ""
        return (f"{self.length:.2f} s, peak {self.peak:.4f}, RMS {self.rms:.5f}, "
                f"{self.bursts} sound{'s' if self.bursts != 1 else ''}, the longest {self.loud:.2f} s{pitch}")


def _sox_stat(source, effects, what):
    out = subprocess.run(["sox", *source, "-n", *effects, "stat"], capture_output=True, text=True)
    check(out.returncode == 0, f"sox cannot read the recording {what}: {out.stderr.strip()}")

    def figure(name):
        match = re.search(name + r":\s+(-?[\d.]+)", out.stderr)
        check(match, f"sox stat printed no {name!r} for the recording {what}:\n{out.stderr}")
        return float(match.group(1))

    return {"length": figure(r"Length \(seconds\)"), "rms": figure(r"RMS\s+amplitude"),
            "peak": max(figure("Maximum amplitude"), -figure("Minimum amplitude")),
            "frequency": figure(r"Rough\s+frequency")}


def read_samples(path, start=0):
    """The samples of a raw recording from byte `start` on, as far as whole frames have been written."""
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read()
    samples = array.array("h")
    samples.frombytes(data[:len(data) - len(data) % FRAME_BYTES])
    return samples


def loud_windows(samples):
    step = int(RATE * WINDOW) * CHANNELS
    limit = QUIET_PEAK * 32768
    return [max(map(abs, samples[i:i + step])) > limit for i in range(0, len(samples) - step + 1, step)]


def loud_stretches(samples):
    """The separate sounds of a recording as (first, last + 1) window numbers: runs of loud windows apart
    by at least GAP seconds of quiet."""
    stretches = []
    quiet = None
    for n, is_loud in enumerate(loud_windows(samples)):
        if is_loud:
            if stretches and quiet is not None and quiet < GAP / WINDOW:
                stretches[-1][1] = n + 1
            else:
                stretches.append([n, n + 1])
            quiet = 0
        elif quiet is not None:
            quiet += 1
    return [tuple(s) for s in stretches]


class Recorder:
    """Records the sink's monitor around a move, with parec, each recording in a file of its own."""

    def __init__(self, server, tmp):
        self.server = server
        self.tmp = tmp
        self.count = 0

    @contextlib.contextmanager
    def __call__(self, what, heard=True):
        """Records from before the body runs, once the sink is idle, until the move's sound has been
        recorded and QUIET_AFTER seconds of quiet after it (`heard`), or until AFTER_MOVE seconds have been
        recorded after the body (not `heard`); the measured Sound is put in the yielded list."""
        self.server.wait_idle(f"before {what}")
        self.count += 1
        path = os.path.join(self.tmp, f"sound-{self.count}.raw")
        with open(path, "wb") as out:
            recorder = subprocess.Popen(["parec", "--device=probe.monitor", "--raw", "--latency-msec=20",
                                         f"--rate={RATE}", f"--channels={CHANNELS}", "--format=s16le"],
                                        env=self.server.tool_env, stdout=out, stderr=subprocess.PIPE)
        result = []
        try:
            # Samples flow once the stream is connected.
            wait_until(lambda: recorder.poll() is None and os.path.getsize(path) >= RATE * FRAME_BYTES // 10,
                       f"parec to record ({what})")
            mark = os.path.getsize(path)
            yield result
            if heard:
                wait_until(lambda: _ended_after(path, mark), f"the sound of {what} to be recorded and to end")
            else:
                wait_until(lambda: os.path.getsize(path) - mark >= AFTER_MOVE * RATE * FRAME_BYTES,
                           f"{AFTER_MOVE} s to be recorded after {what}")
        finally:
            end_process(recorder)
            errors = recorder.stderr.read().decode(errors="replace").strip()
            recorder.stderr.close()
        check(recorder.returncode in (0, -signal.SIGTERM), f"parec failed ({what}): {errors}")
        sound = Sound(path, what)
        print(f"{what}: {sound}")
        result.append(sound)


def _ended_after(path, mark):
    """Whether the recording holds a sound after byte `mark`, followed by QUIET_AFTER seconds of quiet."""
    loud = loud_windows(read_samples(path, mark))
    if True not in loud:
        return False
    last = len(loud) - 1 - loud[::-1].index(True)
    return len(loud) - 1 - last >= QUIET_AFTER / WINDOW


# ---------------------------------------------------------------------------------------------------
# Judging.

def check_silent(sound, what):
    check(sound.peak <= QUIET_PEAK, f"{what} made a sound: {sound}")


def check_one_sound(sound, like, what):
    """One sound, no louder than `like` (the same sound played on its own by paplay), and as long."""
    check(sound.peak >= LOUD_PEAK, f"{what} made no sound: {sound}")
    check(sound.bursts == 1, f"{what} made {sound.bursts} sounds: {sound}")
    # Two sounds started together would add up to twice the one played on its own.
    check(sound.peak <= like.peak * 1.5, f"{what} is louder than one sound ({like}): {sound}")
    check(abs(sound.loud - like.loud) <= 0.06 + like.loud * 0.2,
          f"{what} lasts {sound.loud:.2f} s, not as long as {like.what} ({like}): {sound}")


def check_game_said(game, line, times, what):
    """Checks that the game's output holds `line` exactly `times` times."""
    game.log.flush()
    with open(game.log_path, "rb") as f:
        said = f.read().decode("utf-8", "replace").splitlines().count(line)
    check(said == times, f"the game said {line!r} {said} times {what}, expected {times}")


def wait_game_says(game, line, what):
    def said():
        game._exited()
        with open(game.log_path, "rb") as f:
            return line in f.read().decode("utf-8", "replace").splitlines()
    wait_until(said, f"the game to say {line!r} ({what})")


class Misses:
    """Misses on the given cells of a set problem, each waited for on the miss count: a click on a given
    cell is a miss whatever the colour. Each miss is on another cell than the last, so that two quick
    misses are never taken for a double click."""

    def __init__(self, game, givens):
        self.game = game
        self.cells = [cell(k) for k in range(81) if givens[k]]
        self.shown = box_pixels("Text2", game.grab())
        self.count = 0

    def miss(self):
        """Makes one miss; returns the time it was counted."""
        self.count += 1
        self.game.click(self.cells[self.count % len(self.cells)])
        before = self.shown
        shot = self.game.wait_for(lambda s: box_pixels("Text2", s) != before,
                                  f"the miss count to count miss {self.count}")
        self.shown = box_pixels("Text2", shot)
        return time.monotonic()


def check_misses_heard_as_bell(game, display, server, record, givens, bell, where):
    """Sets the problem `givens` belongs to in `game`, an X client of a compositor's XWayland on
    `display`, and makes two misses: each is heard once as the theme's `bell` and as one stream of the
    server's, and the XWayland rings no bell of its own, which no compositor would turn into sound."""
    bells = BellCounter(display)
    streams = StreamCounter(server)
    try:
        game.click("Command1")
        game.wait_for(lambda s: game.has_ink("Text2", s), "the set to show the miss count")
        misses = Misses(game, givens)
        check(not loaded(game.process.pid, SOUND_LIBRARY), f"{SOUND_LIBRARY} is loaded before the first miss")
        for n in (1, 2):
            what = f"miss {n} {where}"
            with record(what) as heard:
                misses.miss()
            check_one_sound(heard[0], bell, what)
        server.wait_idle(f"after the misses {where}")
        check(streams.count() == 2, f"two misses {where} played {streams.count()} sounds")
        bells.expect(0, f"two misses {where}")
    finally:
        streams.close()
        bells.close()

