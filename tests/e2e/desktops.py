#!/usr/bin/env python3
"""The window on the desktops players have: framed by a window manager (openbox here; IceWM and xfwm4 in
the scenarios named after them) and on a bare X server, on a 1280 x 1024 screen, on 1366 x 768 and
1280 x 800 ones where the window's place is too low, and on a 1024 x 600 one lower than the window, in the
C locale and in a Japanese one. On each the outer window, frame and title bar included, takes its place and
size, or moves up just enough to lie on the screen's free area, but never above its top edge; its controls
keep their places inside; and the player's way of closing it there (the title bar's close button, alt+F4,
the window manager's close message, the window destroyed by a tool) ends the game with status 0. Where the
window manager does not tell the frame in time, the window is mapped all the same, and a window manager
that frames it later leaves it at its place and size."""

import ctypes
import re
import sys

from ayatile_e2e import (C_LOCALE, JAPANESE_LOCALE, WINDOW_PLACE, WINDOW_SIZE, WINDOW_MANAGERS, Failure,
                         Scenario, check, check_palette_at_start, rect_px, require_locale, run_window_manager,
                         wait_until, xlib)

# (screen, window manager, locale, how the player closes the window)
DESKTOPS = [
    ("1280x1024", "openbox", JAPANESE_LOCALE, "close button"),
    ("1366x768", "openbox", C_LOCALE, "alt+F4"),
    ("1280x800", "openbox", JAPANESE_LOCALE, "close message"),
    ("1366x768", None, JAPANESE_LOCALE, "windowclose"),
    ("1024x600", "openbox", JAPANESE_LOCALE, "close button"),  # lower than the window: its title bar stays on
    # IceWM's task bar takes the bottom of the screen, which leaves less room still.
    ("1024x600", "icewm", JAPANESE_LOCALE, "alt+F4"),
    ("1366x768", "icewm", C_LOCALE, "close message"),
    ("1280x800", "icewm", JAPANESE_LOCALE, "alt+F4"),
    # Under xfwm4 the close message, which unlike alt+F4 needs no keyboard focus.
    ("1024x600", "xfwm4", JAPANESE_LOCALE, "close message"),
    ("1366x768", "xfwm4", C_LOCALE, "close message"),
    ("1280x800", "xfwm4", JAPANESE_LOCALE, "close message"),
]

# The controls that reach furthest right and furthest down: the client area holds them all.
FURTHEST = ("Label10", "Command10", "Label15", "Command6")


def work_area(screen, framed):
    """(x, y, width, height) of the part of the screen that a window manager leaves to windows, as it
    publishes it in _NET_WORKAREA; the whole screen where there is none."""
    if framed:
        out = screen.output("xprop", "-root", "_NET_WORKAREA").decode()
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        check(match, f"the window manager publishes no work area: {out.strip()}")
        return tuple(int(g) for g in match.groups())
    return (0, 0) + screen.size()


def expected_place(area, size=WINDOW_SIZE):
    """Where an outer window of `size` belongs: the window's own place, moved up and left just enough to
    lie on the area, but never past the area's top-left corner."""
    return tuple(max(first, min(place, first + room - extent))
                 for place, first, room, extent in zip(WINDOW_PLACE, area[:2], area[2:], size))


def check_frame_on(area, frame, where):
    """The whole outer window on the area, or, where it is larger than the area, its top-left corner at
    the area's: the title bar and its buttons are always on it."""
    x, y, width, height = frame
    ax, ay, aw, ah = area
    check(x >= ax and y >= ay, f"the window's frame at {x}, {y} starts off the free area {area} {where}")
    for start, extent, first, room, axis in ((x, width, ax, aw, "right"), (y, height, ay, ah, "bottom")):
        if extent <= room:
            check(start + extent <= first + room, f"the window {frame} passes the {axis} of the area {area} {where}")
        else:
            check(start == first, f"the window {frame}, larger than the area {area}, is not at its corner {where}")


def outer_size_fits(frame, area):
    """Whether the outer window has the designed size; one larger than the area may instead have been made
    smaller by the window manager, as IceWM does."""
    return all(seen == size or seen < size > room for seen, size, room in zip(frame[2:], WINDOW_SIZE, area[2:]))


def wait_for_frame(game, place, area):
    """The outer rectangle of the window once it lies at `place` with its size, or where it stayed when
    it does not: the window may still move or be resized once the frame around it is known."""
    seen = []

    def settled():
        seen.append(game.frame_geometry())
        return seen[-1][:2] == place and outer_size_fits(seen[-1], area)

    try:
        wait_until(settled, "the window to settle")
    except Failure:
        pass  # the caller's checks say what is wrong with where it stayed
    return seen[-1]


def check_window(game, screen, window_manager):
    screen_size = screen.size()
    where = f"on {screen_size[0]} x {screen_size[1]} with {window_manager or 'no window manager'}"
    area = work_area(screen, window_manager is not None)
    expected = expected_place(area)
    frame = wait_for_frame(game, expected, area)
    game.update_geometry()
    left, right, top, bottom = game.frame_extents()
    check((window_manager is not None) == (top > 0), f"frame extents {left, right, top, bottom} {where}")
    check(outer_size_fits(frame, area), f"outer window {frame[2]} x {frame[3]} {where}, expected {WINDOW_SIZE}")
    check(frame[:2] == expected, f"outer window at {frame[0]}, {frame[1]} {where}, expected {expected}")
    check_frame_on(area, frame, where)

    # Where the window manager made the window smaller, the controls at the bottom are cut off.
    client_width, client_height = game.size
    for name in FURTHEST if frame[2:] == WINDOW_SIZE else ():
        cx, cy, cw, ch = rect_px(name)
        check(cx + cw <= client_width and cy + ch <= client_height,
              f"{name} ends at {cx + cw}, {cy + ch}, outside the client area {client_width} x {client_height} {where}")

    # The controls at their places in the client area, whatever frame is around it: the palette, the
    # selected colour, the keyboard's copy from Text1 and a click on ▲, which reads back in Text1.
    shot = game.grab()
    check_palette_at_start(game, shot, where)
    game.wait_for_text("Text1", "1")
    game.click("Command3")
    game.wait_for_text("Text1", "2", f"a click on ▲ {where} to show in Text1")


def close_button(game):
    """The middle of the close button, the last one at the right end of openbox's title bar, which is
    as high as the frame's top and holds square buttons."""
    x, y, width, _ = game.frame_geometry()
    _, right, top, _ = game.frame_extents()
    return x + width - right - top // 2, y + top // 2


def close(game, how):
    if how == "close button":
        game.screen.click(close_button(game))
        status = game.wait_exit("a click on the title bar's close button")
    elif how == "alt+F4":
        game.screen.run("xdotool", "key", "alt+F4")
        status = game.wait_exit("alt+F4")
    elif how == "close message":
        status = game.close_window()
    else:
        status = game.destroy_window()
    check(status == 0, f"the game ended with status {status} after {how}")


def pose_as_silent_window_manager(screen):
    """Makes the root window say that a window manager runs which answers requests for the frame, as one
    that hangs or has just died leaves it: _NET_SUPPORTING_WM_CHECK names a window that names itself (the
    root), and _NET_SUPPORTED lists _NET_REQUEST_FRAME_EXTENTS. Nothing will ever answer."""
    x = xlib()
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    connection = x.XOpenDisplay(screen.display.encode())
    check(connection, f"cannot open display {screen.display}")
    try:
        root = x.XDefaultRootWindow(connection)
        atom = lambda name: x.XInternAtom(connection, name, 0)
        replace, window_type, atom_type = 0, 33, 4  # PropModeReplace, XA_WINDOW, XA_ATOM
        check_window_id = (ctypes.c_ulong * 1)(root)
        x.XChangeProperty(connection, root, atom(b"_NET_SUPPORTING_WM_CHECK"), window_type, 32, replace,
                          check_window_id, 1)
        supported = (ctypes.c_ulong * 2)(atom(b"_NET_REQUEST_FRAME_EXTENTS"), atom(b"_NET_FRAME_EXTENTS"))
        x.XChangeProperty(connection, root, atom(b"_NET_SUPPORTED"), atom_type, 32, replace, supported, 2)
        x.XSync(connection, 0)
    finally:
        x.XCloseDisplay(connection)


def late_window_manager(scenario):
    """Where the window manager does not tell the frame in time, the window is mapped all the same,
    unframed at its place and size, and answers clicks; and when a window manager frames it after all
    (openbox, started only now), it takes its outer size and place."""
    with scenario.desktop("1280x1024") as screen:
        pose_as_silent_window_manager(screen)
        game = scenario.start_game(JAPANESE_LOCALE)
        where = "under a window manager that does not answer"
        frame = wait_for_frame(game, WINDOW_PLACE, (0, 0) + screen.size())
        check(frame == WINDOW_PLACE + WINDOW_SIZE, f"the window {frame} {where}, expected at {WINDOW_PLACE}")
        game.click("Command3")
        game.wait_for_text("Text1", "2", f"a click on ▲ {where} to show in Text1")
        with run_window_manager("openbox", screen, scenario.tmp):
            wait_until(lambda: game.frame_extents()[2] > 0, "openbox started late to frame the window")
            frame = wait_for_frame(game, WINDOW_PLACE, (0, 0) + screen.size())
            check(frame == WINDOW_PLACE + WINDOW_SIZE,
                  f"the window {frame} once openbox framed it late, expected at {WINDOW_PLACE + WINDOW_SIZE}")
            game.update_geometry()
            game.click("Command3")
            game.wait_for_text("Text1", "3", "a click on ▲ once openbox framed the window late")
        print("1280x1024 with a window manager that does not answer, then openbox: at its place each time")


def desktops(window_managers):
    """The scenario's body for the desktops of these window managers (None: no window manager, and one
    that does not answer)."""
    def body(scenario):
        if None in window_managers:
            late_window_manager(scenario)
        for size, window_manager, locale, how in DESKTOPS:
            if window_manager not in window_managers:
                continue
            with scenario.desktop(size, window_manager) as screen:
                game = scenario.start_game(locale)
                check_window(game, screen, window_manager)
                close(game, how)
                print(f"{size} {window_manager or 'no window manager'} {locale['LANG']}: placed, closed by {how}")
    return body


def run(name, window_managers):
    require_locale("ja_JP.UTF-8")
    tools = [tool for manager in window_managers if manager for tool in WINDOW_MANAGERS[manager][2]]
    return Scenario(name).run(desktops(window_managers), tools=tools)


if __name__ == "__main__":
    sys.exit(run("desktops", (None, "openbox")))
