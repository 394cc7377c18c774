#!/usr/bin/env python3
"""Starts the game installed in a Debian root on an X server of this machine and checks its first frame,
once for each locale given: the window with its title, the yellow title banner, and the banner's red
caption drawn in whatever face the root's fonts give it. Closing the window must end the game with
status 0.
    first_frame.py ROOT DISPLAY LOCALE...        (for instance /tmp/root :5 C.UTF-8 ja_JP.UTF-8)
The game runs by its bare name on a user's default PATH, as the desktop entry starts it. The X server's
socket is bound into ROOT for the time of the check, so run this in a private mount namespace; the
server itself belongs outside any PID namespace, where it can tell its neighbours' display numbers.
"""

import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from ayatile_e2e import TITLE, Failure, Game, Screen, check, describe, ink_rows  # noqa: E402

# Label9 (6240, 120, 3375 x 615 twips) in client pixels, less its lowest row, which lies under Label12.
BANNER = (416, 8, 225, 40)
BANNER_BACK = (255, 255, 128)
BANNER_INK = (255, 0, 0)
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"


def launcher(folder, root, locale):
    """A program for Game to start: the installed game inside ROOT with a clean environment."""
    path = os.path.join(folder, f"ayatile-in-root-{locale}")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n"
                f"exec chroot {shlex.quote(root)} /usr/bin/env -i DISPLAY=\"$DISPLAY\" QT_QPA_PLATFORM=xcb"
                f" HOME=/root XDG_RUNTIME_DIR=/run/user/0 LANG={shlex.quote(locale)}"
                f" PATH={USER_PATH} ayatile\n")
    os.chmod(path, 0o755)
    return path


def faces_for_title(root):
    """The families in ROOT that fontconfig finds holding every character of the window title, which is
    what the toolkit falls back on when the game's own face is missing. A face without them draws
    missing-glyph boxes: red ink in the banner too, so the frame alone cannot tell."""
    charset = " ".join(f"{ord(c):x}" for c in sorted(set(TITLE)) if ord(c) > 0x7F)
    result = subprocess.run(["chroot", root, "fc-list", f":charset={charset}", "family"], capture_output=True,
                            text=True, timeout=60)
    check(result.returncode == 0, f"fc-list failed in the root: {result.stderr.strip()}")
    return sorted(set(result.stdout.splitlines()))


def near(colour, target, tolerance=90):
    return sum(abs(a - b) for a, b in zip(colour, target)) <= tolerance


def check_first_frame(screen, root, locale, folder):
    game = Game(screen, launcher(folder, root, locale), folder)  # waits for the banner's yellow
    try:
        shot = game.grab()
        x, y, w, h = BANNER
        back = shot.at(x + 4, y + 4)
        check(back == BANNER_BACK, f"the banner shows {describe(back)}, expected {describe(BANNER_BACK)}")
        # "アヤタイル" in red: a face that covers it draws one line of red glyphs. With no face at all
        # there is nothing; missing-glyph boxes would still be red, which the root's font list rules out.
        lines = ink_rows(shot, BANNER, BANNER_BACK)
        red = sum(near(shot.at(i, j), BANNER_INK) for j in range(y, y + h) for i in range(x, x + w))
        check(len(lines) == 1 and red >= 100,
              f"the banner caption did not draw: {len(lines)} lines of ink, {red} red pixels")
        status = game.close_window()
        check(status == 0, f"the game ended with status {status} when its window was closed")
        print(f"first frame in {locale}: window shown, banner {describe(back)}, caption {red} red pixels,"
              " closed with status 0")
    finally:
        game.close()


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    root, display, locales = sys.argv[1], sys.argv[2], sys.argv[3:]
    check(os.path.isfile(os.path.join(root, "usr/games/ayatile")), f"no /usr/games/ayatile in {root}")
    faces = faces_for_title(root)
    check(faces, "no face in the root holds the Japanese characters of the captions")
    print("faces for the captions: " + "; ".join(faces))
    socket = f"/tmp/.X11-unix/X{display.lstrip(':')}"
    check(os.path.exists(socket), f"no X server socket {socket}")
    inside = os.path.join(root, socket.lstrip("/"))
    os.makedirs(os.path.dirname(inside), exist_ok=True)
    os.chmod(os.path.dirname(inside), 0o1777)
    open(inside, "a").close()
    subprocess.run(["mount", "--bind", socket, inside], check=True)
    try:
        with tempfile.TemporaryDirectory(prefix="ayatile-frame-") as folder:
            screen = Screen(display)
            for locale in locales:
                check_first_frame(screen, root, locale, folder)
    finally:
        if subprocess.run(["umount", inside]).returncode != 0:
            subprocess.run(["umount", "-l", inside], check=False)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
