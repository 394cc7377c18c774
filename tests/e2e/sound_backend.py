#!/usr/bin/env python3
"""A miss under Wayland on a machine that lacks part of the sound stack says what is missing: the game is
started in a mount namespace of its own where the part is hidden (an empty file bound over the library,
an empty folder over libcanberra's backends), with a sound server running, so that only the missing part
keeps the miss from being heard.

unshare makes the namespace's mounts private by changing the propagation of /, which only a mount point
has: in a chroot into a plain folder it cannot. There, as the install test does with its work folder,
each hidden path is first bind-mounted onto itself and made private outside, for the length of the test,
so that what the namespace binds over it stays in the namespace."""

import contextlib
import glob
import os
import subprocess
import sys

from ayatile_e2e import check
from sound_probe import Misses, SOUND_LIBRARY, require_sound_tools, sound_server, wait_game_says
from wayland_session import WaylandScenario, require_bank_tool

PROBLEM = 1
SAYS = "ayatile: a miss cannot be heard: "


def libcanberra_files():
    """(the library file, its plugin folder), as Debian installs them."""
    folders = glob.glob("/usr/lib/*/libcanberra-0.30") + glob.glob("/usr/lib/libcanberra-0.30")
    check(folders, "libcanberra's plugin folder libcanberra-0.30 is not installed (libcanberra0)")
    library = os.path.realpath(os.path.join(os.path.dirname(folders[0]), f"{SOUND_LIBRARY}.0"))
    check(os.path.exists(library), f"{library} is not installed (libcanberra0)")
    return library, folders[0]


def hiding(tmp, name, mounts, game, propagation):
    """A start script for the game that binds each (source, target) of `mounts` first, in a mount
    namespace of its own; as root one is made directly, otherwise inside a user namespace."""
    script = os.path.join(tmp, f"ayatile-without-{name}")
    binds = " && ".join(f"mount --bind '{source}' '{target}'" for source, target in mounts)
    as_user = "" if os.geteuid() == 0 else "--map-root-user "
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\nexec unshare {as_user}--mount --propagation {propagation} "
                f"sh -c \"{binds} && exec '{game}'\"\n")
    os.chmod(script, 0o755)
    return script


def cannot_run(reason):
    print(f"e2e.sound-backend cannot run here: {reason}", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") else 77)


def root_is_mount_point():
    return subprocess.run(["findmnt", "-rn", "--mountpoint", "/"], capture_output=True).returncode == 0


def require_namespaces():
    if os.geteuid() == 0 and not root_is_mount_point():
        # Checked when the hidden paths are made private: a chroot allows no user namespace either.
        return
    as_user = [] if os.geteuid() == 0 else ["--map-root-user"]
    result = subprocess.run(["unshare", *as_user, "--mount", "true"], capture_output=True, text=True)
    if result.returncode != 0:
        cannot_run(f"no mount namespace can be made (unshare: {result.stderr.strip()})")


@contextlib.contextmanager
def private_mounts(targets):
    """Yields the propagation the namespace is made with: "private" where / is a mount point; else, for
    the test's length, each target bind-mounted onto itself and made private, and "unchanged"."""
    if root_is_mount_point():
        yield "private"
        return
    print("/ is no mount point here (a chroot?): the hidden paths are bind-mounted onto themselves and made "
          "private for the test")
    mounted = []
    try:
        for target in targets:
            for step in (["--bind", target, target], ["--make-private", target]):
                result = subprocess.run(["mount", *step], capture_output=True, text=True)
                if result.returncode != 0:
                    cannot_run(f"/ is no mount point and {target} cannot be made a private mount "
                               f"(mount {' '.join(step)}: {result.stderr.strip()})")
                if step[0] == "--bind":
                    mounted.append(target)
        yield "unchanged"
    finally:
        for target in reversed(mounted):
            # A game elsewhere may have mapped the library through the bind: it goes once it is let go.
            if subprocess.run(["umount", target], capture_output=True).returncode != 0:
                subprocess.run(["umount", "-l", target], check=True)


def missing_parts(scenario):
    givens, _ = scenario.bank[PROBLEM]
    library, plugins = libcanberra_files()
    empty_file = os.path.join(scenario.tmp, "empty")
    open(empty_file, "w").close()
    empty_folder = os.path.join(scenario.tmp, "no-plugins")
    os.makedirs(empty_folder)
    # What is hidden, how, and what the game says. Without its PulseAudio backend libcanberra falls back
    # on ALSA, which on Debian reaches the sound server all the same through ALSA's PulseAudio plugin: so
    # the ALSA backend is hidden too, and no backend is left.
    cases = [
        ("libcanberra", [(empty_file, library)],
         "libcanberra.so.0 is not installed (install libcanberra0 and libcanberra-pulse)"),
        ("libcanberra's backends", [(empty_folder, plugins)],
         "libcanberra's PulseAudio backend (libcanberra-pulse) is not installed"),
    ]
    with sound_server(scenario.tmp) as server, private_mounts([library, plugins]) as propagation:
        for name, mounts, says in cases:
            scenario.executable = hiding(scenario.tmp, name.split("'")[0], mounts, scenario.args.game, propagation)
            game = scenario.start_game(server.client_env)
            game.click("Command1")
            game.wait_for(lambda s: game.has_ink("Text2", s), "the set to show the miss count")
            Misses(game, givens).miss()
            wait_game_says(game, SAYS + says, f"a miss without {name}")
            game.close()


if __name__ == "__main__":
    scenario = WaylandScenario("sound-backend")
    require_sound_tools("unshare", "mount", "umount", "findmnt")
    require_namespaces()
    scenario.bank = require_bank_tool(scenario)
    sys.exit(scenario.run(missing_parts))
