"""The accessibility stack of a desktop, private to one test: a D-Bus session bus of its own, the AT-SPI
bus and registry that at-spi2-core starts on it, and an AT-SPI client (python3-gi with the Atspi typelib,
gir1.2-atspi-2.0) that finds the game's window and hears its events as a screen reader does.

The scenario runs under whichever Python ctest found; Debian's python3-gi is installed for /usr/bin/python3,
so a script that needs it runs itself again there (see run_with_atspi)."""

import contextlib
import os
import shutil
import subprocess
import sys
import time

from ayatile_e2e import TIMEOUT, Failure, check, end_process, session_bus

SYSTEM_PYTHON = "/usr/bin/python3"  # the interpreter Debian's python3-gi is installed for
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def missing(what):
    print(f"missing: {what}", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") else 77)


def run_with_atspi():
    """Makes sure this script runs where gi and the Atspi typelib import; runs it again under the system's
    Python when not. Exits 77 (on CI: 1) when neither has them."""
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
        return
    except (ImportError, ValueError):
        pass
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    missing("python3-gi with the Atspi typelib (packages python3-gi, gir1.2-atspi-2.0)")


def require_stack():
    for tool in ("dbus-daemon", "dbus-send", BUS_LAUNCHER):
        if shutil.which(tool) is None:
            missing(f"{tool} (packages dbus-daemon, dbus-bin, at-spi2-core)")


def _bus_owned(env, name):
    result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                            env=env, capture_output=True, text=True, timeout=TIMEOUT)
    return result.returncode == 0 and "boolean true" in result.stdout


@contextlib.contextmanager
def accessibility_session(display, tmp):
    """A session bus with the AT-SPI bus on it, for the X display `display`; yields the environment that
    the game, the screen reader and the client share."""
    require_stack()
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=tmp)
    for name in ("NO_AT_BRIDGE", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    with session_bus(env, tmp) as address:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        log = open(os.path.join(tmp, "at-spi-bus.log"), "wb")
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env, stdout=log,
                                    stderr=subprocess.STDOUT)
        try:
            deadline = time.monotonic() + TIMEOUT
            while not _bus_owned(env, "org.a11y.Bus"):
                check(launcher.poll() is None, f"at-spi-bus-launcher exited with status {launcher.returncode}")
                check(time.monotonic() < deadline, "the AT-SPI bus launcher never took org.a11y.Bus")
                time.sleep(0.02)
            yield env
        finally:
            end_process(launcher)
            log.close()


class Client:
    """An AT-SPI client on the session of `env`: finds accessible objects and records the events that it
    listens for, in the order they come."""

    def __init__(self, env):
        # libatspi reaches the session bus named in the process's own environment.
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY"):
            os.environ[name] = env[name]
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi, self.GLib = Atspi, GLib
        Atspi.init()
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        for kind in ("object:property-change:accessible-name", "object:state-changed:showing",
                     "object:state-changed:checked", "object:state-changed:focused"):
            self._listener.register(kind)

    def _heard(self, event):
        try:
            name = event.source.get_name()
            role = event.source.get_role_name()
        except Exception:  # an object that went away before it could be asked
            name, role = None, None
        self.events.append((event.type, role, name, event.detail1, event.source))

    def pump(self):
        context = self.GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait_for(self, what, predicate, timeout=TIMEOUT):
        """Takes in events until predicate() gives a true value, which it returns."""
        deadline = time.monotonic() + timeout
        context = self.GLib.MainContext.default()
        while True:
            self.pump()
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"timed out after {timeout:g} s waiting for {what}")
            context.iteration(False) or time.sleep(0.01)

    def wait_for_event(self, what, match, since=0):
        """Waits for an event after the first `since` that match(type, role, name, detail) accepts; returns
        its index in self.events."""
        def found():
            for k in range(since, len(self.events)):
                kind, role, name, detail, _ = self.events[k]
                if match(kind, role, name, detail):
                    return k + 1
            return None
        return self.wait_for(what, found) - 1

    def application(self, name="ayatile"):
        desktop = self.Atspi.get_desktop(0)
        for k in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(k)
            if app is not None and app.get_name() == name:
                return app
        return None

    def window(self, title):
        def frame():
            app = self.application()
            if app is None:
                return None
            for k in range(app.get_child_count()):
                child = app.get_child_at_index(k)
                if child is not None and child.get_name() == title:
                    return child
            return None
        return self.wait_for(f"the window {title!r} over AT-SPI", frame)

    @staticmethod
    def children(obj):
        return [obj.get_child_at_index(k) for k in range(obj.get_child_count())]

    def walk(self, obj):
        """Every object under obj, depth first, with obj first."""
        yield obj
        for child in self.children(obj):
            if child is not None:
                yield from self.walk(child)

    @staticmethod
    def actions(obj):
        action = obj.get_action_iface()
        if action is None:
            return []
        return [action.get_action_name(k) for k in range(action.get_n_actions())]

    def do(self, obj, name):
        """Performs the action `name` of obj, as a screen reader asks for it."""
        names = self.actions(obj)
        check(name in names, f"{obj.get_name()!r} offers no {name!r}, only {names}")
        obj.get_action_iface().do_action(names.index(name))
