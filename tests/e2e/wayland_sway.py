#!/usr/bin/env python3
"""The game as a Wayland client of sway, a compositor that draws the frames of its windows itself (it
offers the xdg decoration manager). There the game starts without a frame of the toolkit's and so without
the toolkit's GL integration: sway frames the window with its own title bar and border around a client
area of 668 x 696, no EGL is mapped, and the game says nothing on stderr. A setting of the
player's for the toolkit's frame is left as it is: with QT_WAYLAND_DISABLE_WINDOWDECORATION=0 the toolkit
loads its integration as it always did. Both locales.

sway runs headless (no screen, no input devices) with a runtime folder of its own; sway refuses to run
as root, so under root it runs as nobody, and the game, as root, reaches its socket by its full path."""

import contextlib
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from ayatile_e2e import TITLE, WINDOW_SIZE, Failure, check, require_locale, require_tools, wait_until

APP_ID = "example.morvane.ayatile"
LOCALES = ("C.UTF-8", "ja_JP.UTF-8")
# A window of a fixed design size floats where the player asks for it; tiled, sway would stretch it.
SWAY_CONFIG = f"""xwayland disable
default_border normal 2
for_window [app_id="{APP_ID}"] floating enable
"""
NOBODY = 65534


@contextlib.contextmanager
def sway(tmp):
    """sway on its headless back end; yields (the Wayland socket's path, the environment for swaymsg)."""
    runtime = os.path.join(tmp, "sway-runtime")
    os.mkdir(runtime, 0o700)
    config = os.path.join(tmp, "sway.config")
    with open(config, "w") as f:
        f.write(SWAY_CONFIG)
    command = ["sway", "-c", config]
    if os.geteuid() == 0:
        os.chown(runtime, NOBODY, NOBODY)
        os.chmod(tmp, 0o711)  # nobody reaches its runtime folder and the configuration through it
        os.chmod(config, 0o644)
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command]
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "WAYLAND_SOCKET")}
    env.update(XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
               WLR_RENDERER="pixman")
    log_path = os.path.join(tmp, "sway.log")
    with open(log_path, "wb") as log:
        process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

    def sockets():
        if process.poll() is not None:
            raise Failure(f"sway ended at start:\n{open(log_path, errors='replace').read()}")
        ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
        wayland = [p for p in glob.glob(os.path.join(runtime, "wayland-*")) if not p.endswith(".lock")]
        return (wayland[0], ipc[0]) if ipc and wayland else None

    try:
        socket, ipc = wait_until(sockets, "sway's sockets")
        ipc_env = dict(env, SWAYSOCK=ipc)
        # Once sway answers on its IPC socket it has read its configuration and takes clients.
        wait_until(lambda: subprocess.run(["swaymsg", "-t", "get_version"], env=ipc_env,
                                          capture_output=True).returncode == 0, "sway to answer")
        yield socket, ipc_env
    except Failure:
        print(open(log_path, errors="replace").read(), file=sys.stderr)
        raise
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def views(ipc_env):
    """Every application window in sway's tree."""
    tree = json.loads(subprocess.run(["swaymsg", "-r", "-t", "get_tree"], env=ipc_env, check=True,
                                     capture_output=True).stdout)
    found, nodes = [], [tree]
    while nodes:
        node = nodes.pop()
        if node.get("pid"):
            found.append(node)
        nodes += node.get("nodes", []) + node.get("floating_nodes", [])
    return found


def mapped(pid, prefix):
    with open(f"/proc/{pid}/maps") as f:
        return any(os.path.basename(line.split()[-1]).startswith(prefix) for line in f if len(line.split()) >= 6)


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))


def start(game, tmp, socket, locale, extra):
    """The game on sway with its own runtime folder; returns the process and its stderr's path."""
    runtime = tempfile.mkdtemp(prefix="game-runtime-", dir=tmp)
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("QT_", "WAYLAND_")) and key not in ("DISPLAY", "XDG_SESSION_TYPE")}
    env.update(WAYLAND_DISPLAY=socket, XDG_RUNTIME_DIR=runtime, LANG=locale, LC_ALL=locale, NO_AT_BRIDGE="1",
               **extra)
    log = os.path.join(runtime, "stderr")
    with open(log, "wb") as f:
        process = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=f)
    return process, log


def run_game(game, tmp, socket, ipc_env, locale, extra=None, settled=lambda view: True):
    """Starts the game and waits until sway shows its window and the window is `settled`; returns (its
    view, EGL mapped, peak KiB, stderr), the game ended again. A window that never settles is returned as
    sway last showed it."""
    process, log = start(game, tmp, socket, locale, extra or {})
    try:
        def view():
            check(process.poll() is None, f"the game ended with status {process.returncode}: "
                                          f"{open(log, errors='replace').read()}")
            return next((v for v in views(ipc_env) if v["pid"] == process.pid and v.get("visible")), None)

        shown = wait_until(view, f"the game's window in sway's tree under {locale}")
        # The frame's mode is agreed on after the window is first shown.
        with contextlib.suppress(Failure):
            shown = wait_until(lambda: (lambda v: v if v and settled(v) else None)(view()), "the frame")
        egl = mapped(process.pid, "libEGL_mesa")
        peak = peak_kib(process.pid)
    finally:
        process.terminate()
        process.wait(timeout=10)
    with open(log, errors="replace") as f:
        return shown, egl, peak, f.read()


def sway_frame(view):
    """Whether sway draws its own frame around the window: its title bar above the client area and its
    border around it."""
    return view["border"] == "normal" and view["deco_rect"]["height"] > 0


def framed_by_sway(game, tmp, socket, ipc_env):
    for locale in LOCALES:
        shown, egl, peak, stderr = run_game(game, tmp, socket, ipc_env, locale, settled=sway_frame)
        check(shown["name"] == TITLE, f"the window's title is {shown['name']!r}")
        check(shown["app_id"] == APP_ID, f"the window's app id is {shown['app_id']!r}")
        check(sway_frame(shown),
              f"sway draws no title bar for the window (border {shown['border']!r}, {shown['deco_rect']})")
        size = (shown["window_rect"]["width"], shown["window_rect"]["height"])
        check(size == WINDOW_SIZE, f"the client area is {size[0]} x {size[1]}, expected {WINDOW_SIZE}")
        check(not egl, f"under {locale} the game loaded Mesa's EGL although sway draws its frame")
        check(stderr.strip() == "", f"under {locale} the game said on stderr: {stderr.strip()!r}")
        print(f"wayland-sway: {locale}: framed by sway, client area {size[0]} x {size[1]}, "
              f"peak {peak / 1024:.1f} MiB, no EGL")


def players_setting_wins(game, tmp, socket, ipc_env):
    _, egl, peak, stderr = run_game(game, tmp, socket, ipc_env, "C.UTF-8",
                                    {"QT_WAYLAND_DISABLE_WINDOWDECORATION": "0"})
    check(egl, "with QT_WAYLAND_DISABLE_WINDOWDECORATION=0 set by the player, the toolkit's frame was left "
               "out all the same (no EGL mapped)")
    print(f"wayland-sway: the player's QT_WAYLAND_DISABLE_WINDOWDECORATION=0 kept: EGL mapped, "
          f"peak {peak / 1024:.1f} MiB")


def main():
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    args, _ = parser.parse_known_args()
    tools = ["sway", "swaymsg"] + (["setpriv"] if os.geteuid() == 0 else [])
    require_tools(*tools)
    for locale in LOCALES:
        require_locale(locale)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="ayatile-wayland-sway-") as tmp:
        try:
            check(os.access(args.game, os.X_OK), f"no game at {args.game}")
            with sway(tmp) as (socket, ipc_env):
                framed_by_sway(args.game, tmp, socket, ipc_env)
                players_setting_wins(args.game, tmp, socket, ipc_env)
        except (Failure, OSError, subprocess.SubprocessError) as error:
            traceback.print_exception(error)
            return 1
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
    print(f"wayland-sway: passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
