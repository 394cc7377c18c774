#!/usr/bin/env python3
"""A miss under Wayland follows the player's sound settings, as GNOME keeps them: in dconf, on a private
session bus, under a private home, set with gsettings while the game runs (see sound_probe for the sound
server). The sound theme the desktop names is the one played from, here a theme of the player's own
whose window-system bell is a low, long tone that the stock bell (short, and measured anywhere from 1.1 to
1.9 kHz) cannot be taken for; event sounds off, or the audible bell off, silence a miss; each
change counts from the next miss. Where the schemas are not installed, as in a sandbox, the same keys
come from the desktop portal's Settings interface, mocked on the same bus."""

import json
import os
import subprocess
import sys

from ayatile_e2e import TIMEOUT, check, end_process, require_tools, session_bus, wait_until
from sound_probe import (Misses, Recorder, StreamCounter, check_one_sound, require_sound_tools, sound_server)
from wayland_session import WaylandScenario, require_bank_tool

PROBLEM = 1
THEME = "__custom"  # the name GNOME gives the theme a player makes of their own
# Told apart from the stock bell by pitch and by length: the bell lasts some 0.14 s, and sox's rough
# frequency of it has been anywhere from 1185 to 1891 Hz.
TONE_HZ, TONE_SECONDS = 400, 0.6
# Each switch that silences a miss: (schema, key).
SILENCERS = [("org.gnome.desktop.sound", "event-sounds"), ("org.gnome.desktop.wm.preferences", "audible-bell")]
SCHEMAS = ("org.gnome.desktop.sound", "org.gnome.desktop.wm.preferences")
PORTAL_NAME, PORTAL_PATH = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"
PORTAL_SETTINGS = "org.freedesktop.portal.Settings"
MOCK_PYTHON = "/usr/bin/python3"  # the interpreter Debian's python3-dbusmock is installed for


def make_theme(share):
    """A sound theme under `share`/sounds whose window-system bell is a tone unlike the stock bell, the
    rest inherited from the stock theme; returns the tone's file."""
    folder = os.path.join(share, "sounds", THEME)
    os.makedirs(folder)
    with open(os.path.join(folder, "index.theme"), "w") as f:
        f.write(f"[Sound Theme]\nName={THEME}\nInherits=freedesktop\nDirectories=.\n\n[.]\nOutputProfile=stereo\n")
    tone = os.path.join(folder, "bell-window-system.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth", str(TONE_SECONDS), "sine",
                    str(TONE_HZ), "vol", "0.3"], check=True, capture_output=True, timeout=TIMEOUT)
    return tone


class Desktop:
    """The player's settings store: gsettings run in the session the game runs in."""

    def __init__(self, env):
        self.env = env

    def gsettings(self, *args):
        result = subprocess.run(["gsettings", *args], env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        check(result.returncode == 0, f"gsettings {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def set(self, schema, key, value):
        """Sets a key and waits until the store gives it back."""
        self.gsettings("set", schema, key, value)
        wait_until(lambda: self.gsettings("get", schema, key) == value, f"{schema} {key} to read {value}")


def require_settings_tools():
    require_tools("dbus-daemon", "gsettings", "gdbus")
    if subprocess.run([MOCK_PYTHON, "-c", "import dbusmock"], capture_output=True).returncode != 0:
        print(f"missing python-dbusmock for {MOCK_PYTHON} (python3-dbusmock)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)
    listed = subprocess.run(["gsettings", "list-schemas"], capture_output=True, text=True).stdout.split()
    missing = [schema for schema in SCHEMAS if schema not in listed]
    backend = "/usr/lib/x86_64-linux-gnu/gio/modules/libdconfsettings.so"
    if missing or not any(os.path.exists(path) for path in (backend, "/usr/lib/gio/modules/libdconfsettings.so")):
        print(f"missing GSettings schemas {' '.join(missing)} (gsettings-desktop-schemas) or the dconf back end "
              "(dconf-gsettings-backend)", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)


class Portal:
    """The desktop portal's Settings interface as a sandboxed or non-GNOME session offers it, mocked on the
    session bus by python-dbusmock: ReadAll answers with the keys held in a file, which set() rewrites."""

    def __init__(self, env, tmp):
        self.env = env
        self.path = os.path.join(tmp, "portal-settings.json")
        self.values = {schema: {} for schema in SCHEMAS}
        self._write()
        with open(os.path.join(tmp, "portal.log"), "wb") as log:
            self.process = subprocess.Popen([MOCK_PYTHON, "-m", "dbusmock", PORTAL_NAME, PORTAL_PATH, PORTAL_SETTINGS],
                                            env=env, stdout=log, stderr=subprocess.STDOUT)
        code = f"import json; ret = json.load(open({self.path!r}))"
        wait_until(lambda: self.gdbus("org.freedesktop.DBus.Mock.AddMethod", PORTAL_SETTINGS, "ReadAll", "as",
                                      "a{sa{sv}}", code).returncode == 0, "the mock portal to take its method")
        reply = self.gdbus(f"{PORTAL_SETTINGS}.ReadAll", "[]")
        check(reply.returncode == 0, f"the mock portal does not answer ReadAll: {reply.stderr.strip()}")

    def gdbus(self, method, *args):
        return subprocess.run(["gdbus", "call", "--session", "--dest", PORTAL_NAME, "--object-path", PORTAL_PATH,
                               "--method", method, *args], env=self.env, capture_output=True, text=True,
                              timeout=TIMEOUT)

    def set(self, schema, key, value):
        """Takes the value as gsettings writes it: true, false or a quoted string."""
        self.values[schema][key] = {"true": True, "false": False}.get(value, value.strip("'"))
        self._write()

    def _write(self):
        with open(self.path + ".new", "w") as f:
            json.dump(self.values, f)
        os.replace(self.path + ".new", self.path)

    def close(self):
        end_process(self.process)


def follows_settings(scenario, server, record, store, env, bell, tone, where):
    """One game whose settings come from `store` (Desktop or Portal): the defaults, then a theme, then
    each silencer turned off and on again, all while it runs."""
    givens, _ = scenario.bank[PROBLEM]
    game = scenario.start_game(dict(env, **server.client_env))
    game.click("Command1")
    game.wait_for(lambda s: game.has_ink("Text2", s), "the set to show the miss count")
    misses = Misses(game, givens)

    with record(f"a miss with the defaults {where}") as heard:
        misses.miss()
    check_one_sound(heard[0], bell, f"a miss with the defaults {where}")
    check(heard[0].frequency > TONE_HZ * 2, f"a miss with the defaults {where} is pitched like the tone: {heard[0]}")

    store.set("org.gnome.desktop.sound", "theme-name", f"'{THEME}'")
    what = f"a miss once the theme is {THEME} {where}"
    with record(what) as heard:
        misses.miss()
    check_one_sound(heard[0], tone, what)
    check(abs(heard[0].frequency - TONE_HZ) <= TONE_HZ * 0.05, f"{what} is not its {TONE_HZ} Hz tone: {heard[0]}")

    for schema, key in SILENCERS:
        what = f"{schema} {key} {where}"
        store.set(schema, key, "false")
        server.wait_idle(f"before a miss with {what} off")
        streams = StreamCounter(server)
        try:
            misses.miss()
            # The game plays in the order of the misses: once the next miss is heard, the one before has
            # had its turn.
            store.set(schema, key, "true")
            misses.miss()
            streams.wait_for(1, f"the miss after {what} was turned on again to be played")
            server.wait_idle(f"after the misses with {what} off and on")
            check(streams.count() == 1, f"{streams.count()} sounds were played for a miss with {what} off and "
                                        "one with it on, expected the second alone")
        finally:
            streams.close()
    game.close()


def sound_settings(scenario):
    home = os.path.join(scenario.tmp, "home")
    share = os.path.join(scenario.tmp, "share")
    os.makedirs(home)
    tone_file = make_theme(share)
    data_dirs = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    session = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_DIRS": f"{share}:{data_dirs}",
               # dconf marks a changed store in the runtime folder the game reads it from.
               "XDG_RUNTIME_DIR": scenario.wayland_env["XDG_RUNTIME_DIR"]}
    base = {name: value for name, value in os.environ.items()
            if name not in ("DBUS_SESSION_BUS_ADDRESS", "GSETTINGS_BACKEND", "GSETTINGS_SCHEMA_DIR")}
    with sound_server(scenario.tmp) as server, session_bus(dict(base, **session), scenario.tmp) as bus:
        session["DBUS_SESSION_BUS_ADDRESS"] = bus
        record = Recorder(server, scenario.tmp)
        with record("the stock bell played by paplay") as heard:
            server.play_bell()
        bell = heard[0]
        with record("the theme's tone played by paplay") as heard:
            server.play(tone_file)
        tone = heard[0]
        check(abs(tone.frequency - TONE_HZ) <= TONE_HZ * 0.05, f"the tone played by paplay is not {TONE_HZ} Hz: {tone}")
        check(bell.frequency > TONE_HZ * 2 and bell.loud < tone.loud / 2,
              f"the stock bell ({bell}) is too like the tone ({tone}) to tell them apart")

        # The game is given weston's runtime folder, which the session already shares.
        game_env = {name: value for name, value in session.items() if name != "XDG_RUNTIME_DIR"}
        follows_settings(scenario, server, record, Desktop(dict(base, **session)), game_env, bell, tone,
                         "in dconf")

        # Where no schema is installed the portal is asked: a data folder holding the sound themes alone.
        themes_only = os.path.join(scenario.tmp, "themes-only")
        os.makedirs(os.path.join(themes_only, "sounds"))
        for theme in ("freedesktop", THEME):
            source = os.path.join(share if theme == THEME else "/usr/share", "sounds", theme)
            os.symlink(source, os.path.join(themes_only, "sounds", theme))
        sandboxed = dict(game_env, XDG_DATA_DIRS=themes_only)
        listed = subprocess.run(["gsettings", "list-schemas"], env=dict(base, **sandboxed), capture_output=True,
                                text=True).stdout.split()
        check(not set(SCHEMAS) & set(listed), f"the schemas are still found without /usr/share: {listed}")
        portal = Portal(dict(base, **session), scenario.tmp)
        try:
            follows_settings(scenario, server, record, portal, sandboxed, bell, tone, "from the portal")
        finally:
            portal.close()


if __name__ == "__main__":
    scenario = WaylandScenario("sound-settings")
    require_sound_tools()
    require_settings_tools()
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(sound_settings))
