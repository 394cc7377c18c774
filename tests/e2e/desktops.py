#!/usr/bin/env python3
"""The window on the desktops players have: framed by a window manager (openbox) and on a bare X
server, on a 1280 x 1024 screen, on a 1366 x 768 one where the window's place is too low, and on a
1024 x 600 one lower than the window, in the C locale and in a Japanese one. On each the outer window
takes its place and size, or moves up just enough to lie on the screen, but never above its top edge;
its controls keep their places inside; and the player's way of closing it there (the title bar's close
button, alt+F4, the window destroyed by a tool) ends the game with status 0."""

import sys

from ayatile_e2e import (C_LOCALE, JAPANESE_LOCALE, WINDOW_PLACE, WINDOW_SIZE, Failure, Scenario, check,
                         check_palette_at_start, rect_px, require_locale, wait_until)

# (screen, window manager, locale, how the player closes the window)
DESKTOPS = [
    ("1280x1024", "openbox", JAPANESE_LOCALE, "close button"),
    ("1366x768", "openbox", C_LOCALE, "alt+F4"),
    ("1366x768", None, JAPANESE_LOCALE, "windowclose"),
    ("1024x600", "openbox", JAPANESE_LOCALE, "close button"),  # lower than the window: its title bar stays on
]

# The controls that reach furthest right and furthest down: the client area holds them all.
FURTHEST = ("Label10", "Command10", "Label15", "Command6")


def expected_place(screen_size):
    """Where the outer window belongs: its own place, moved up and left just enough to lie on the
    screen, which here is all available (no panels), but never past the screen's top-left corner."""
    return tuple(max(0, min(place, room - size))
                 for place, room, size in zip(WINDOW_PLACE, screen_size, WINDOW_SIZE))


def check_window(game, screen_size, framed):
    where = f"on {screen_size[0]} x {screen_size[1]}{' with openbox' if framed else ''}"
    # The window may still move or be resized once the frame around it is known.
    expected = expected_place(screen_size) + WINDOW_SIZE
    seen = []

    def settled():
        seen.append(game.frame_geometry())
        return seen[-1] == expected

    try:
        wait_until(settled, "the window to settle")
    except Failure:
        pass  # the checks below say what is wrong with where it stayed
    x, y, width, height = seen[-1]
    game.update_geometry()
    left, right, top, bottom = game.frame_extents()
    check(framed == (top > 0), f"frame extents {left, right, top, bottom} {where}")
    check((width, height) == WINDOW_SIZE, f"outer window {width} x {height} {where}, expected {WINDOW_SIZE}")
    check((x, y) == expected[:2], f"outer window at {x}, {y} {where}, expected {expected[:2]}")
    fits = all(size <= room for size, room in zip(WINDOW_SIZE, screen_size))
    check(x >= 0 and y >= 0 and (not fits or (x + width <= screen_size[0] and y + height <= screen_size[1])),
          f"the window {x}, {y}, {width} x {height} passes the screen's edge {where}")

    client_width, client_height = game.size
    for name in FURTHEST:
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
    else:
        status = game.destroy_window()
    check(status == 0, f"the game ended with status {status} after {how}")


def desktops(scenario):
    for size, window_manager, locale, how in DESKTOPS:
        with scenario.desktop(size, window_manager) as screen:
            game = scenario.start_game(locale)
            check_window(game, screen.size(), window_manager is not None)
            close(game, how)
            print(f"{size} {window_manager or 'no window manager'} {locale['LANG']}: placed, closed by {how}")


if __name__ == "__main__":
    require_locale("ja_JP.UTF-8")
    sys.exit(Scenario("desktops").run(desktops, tools=("openbox",)))
