#!/usr/bin/env python3
"""The game as a screen reader meets it over AT-SPI, on Xvfb with a private session bus and at-spi2-core,
in a Japanese locale: the tree (the board a table of 81 cells, the palette a group of buttons, the chips a
group of images beside it, the block lines nowhere), the press actions, the events that a set, a pick and a placement send
(only for what changed), the outcomes told through the notification without moving the focus, and a whole
game played through actions alone. With --wayland the game is a Wayland client of weston, as players on
a Wayland session run it; the accessibility bus is the same."""

import sys

from atspi_desktop import Client, accessibility_session, run_with_atspi

run_with_atspi()

from ayatile_e2e import JAPANESE_LOCALE, TITLE, Scenario, check, require_locale  # noqa: E402

NAME_CHANGED = "object:property-change:accessible-name"
CHECKED = "object:state-changed:checked"
SHOWING = "object:state-changed:showing"
FOCUSED = "object:state-changed:focused"


def child_named(client, parent, name):
    for child in client.children(parent):
        if child.get_name() == name:
            return child
    raise AssertionError(f"no child named {name!r} under {parent.get_name()!r}")


def child_with_role(client, parent, role):
    found = [c for c in client.children(parent) if c.get_role_name() == role]
    check(len(found) == 1, f"{len(found)} children of role {role!r} under the window")
    return found[0]


def since(client, mark, kind):
    return [(role, name, detail) for (k, role, name, detail, _) in client.events[mark:] if k == kind]


def check_tree(client, window, board, answers, palette):
    table = board  # an Atspi.Accessible is its own table interface
    check((table.get_n_rows(), table.get_n_columns()) == (9, 9), "the board is not a table of 9 x 9")
    check(board.get_child_count() == 81, f"the board has {board.get_child_count()} cells")
    cell = table.get_accessible_at(2, 4)
    check(cell.get_name() == "3行5列" and cell.get_role_name() == "table cell", f"cell (2, 4) is {cell.get_name()!r}")
    check("Press" in client.actions(cell), f"a cell offers {client.actions(cell)}")
    check(cell.get_child_count() == 0, "a cell has children of its own")
    check(answers.get_child_count() == 81, f"{answers.get_child_count()} answers")
    chip = answers.get_child_at_index(22)
    check(chip.get_name() == "3行5列の答え", f"answer 22 is {chip.get_name()!r}")
    check(chip.get_role_name() == "image" and "Press" not in client.actions(chip),
          f"a chip is a {chip.get_role_name()} offering {client.actions(chip)}")
    roles = [box.get_role_name() for box in client.children(palette)]
    check(roles == ["radio button"] * 9 + ["push button"], f"the palette group holds {roles}")
    lines = [obj.get_name() for obj in client.walk(window)
             if obj.get_role_name() == "separator" or (obj.get_name() or "").startswith(("縦の太線", "横の太線"))]
    check(not lines, f"block lines in the tree: {lines}")
    check(sum(1 for obj in client.walk(window) if obj.get_role_name() == "table cell") == 81,
          "the tree holds other than 81 cells")


def check_set_and_picks(client, window, palette):
    """A set names every cell once; the same set again over an untouched board, and a pick of the colour
    already chosen, name nothing; a pick of another colour names the selected-colour window alone and moves
    the checked mark between two boxes."""
    mark = len(client.events)
    press_button(client, window, "問題セット", lambda events: any(e[0] == SHOWING for e in events))
    told = client.wait_for_event("the set told", lambda k, r, n, d: k == SHOWING and r == "notification" and d)
    check(client.events[told][2] == "お手つきは１０回までです。", f"the set told {client.events[told][2]!r}")
    # The status line's text and the notification change too; of the boxes only the cells do.
    renamed = [(role, name) for role, name, _ in since(client, mark, NAME_CHANGED)
               if role not in ("label", "notification")]
    cells = [name for role, name in renamed if role == "table cell"]
    check(len(cells) == 81 and len(renamed) == 81, f"a set renamed {len(cells)} cells and {renamed[81:]}")
    check(any(name.endswith("、問題の色") and "番 " in name for name in cells), "no given cell names its colour")

    boxes = client.children(palette)
    mark = len(client.events)
    # The same problem again; the answer button pressed after it shows the set is over once the chips say
    # their colours.
    client.do(child_named(client, window, "問題セット"), "Press")
    press_button(client, window, "解答を見る", chips_renamed)
    check(not [e for e in since(client, mark, NAME_CHANGED) if e[0] != "image"],
          f"the same set again renamed {since(client, mark, NAME_CHANGED)[:3]}...")
    press_button(client, window, "解答を見る", chips_renamed)

    mark = len(client.events)
    client.do(boxes[8], "Press")  # the colour the selected-colour window starts in
    client.do(boxes[0], "Press")
    client.wait_for_event("the selected-colour window renamed",
                          lambda k, r, n, d: k == NAME_CHANGED and n.startswith("選択色、1番 "), since=mark)
    renamed = since(client, mark, NAME_CHANGED)
    check(len(renamed) == 1, f"two picks renamed {renamed}")
    client.wait_for("the checked mark to move", lambda: len(since(client, mark, CHECKED)) >= 2)
    checked = sorted((name, detail) for role, name, detail in since(client, mark, CHECKED))
    check(checked == sorted([(boxes[0].get_name(), 1), (boxes[8].get_name(), 0)]), f"the checked mark: {checked}")


def answers_from_chips(client, window, chips):
    """Shows the answers and reads each chip's colour number from its name, as a player does by ear."""
    press_button(client, window, "解答を見る", chips_renamed)
    answers = {}
    for k, chip in enumerate(client.children(chips)):
        name = chip.get_name()  # "3行5列の答え、4番 黄色"
        answers[k] = int(name.split("、")[1].split("番")[0]) - 1
    press_button(client, window, "解答を見る", chips_renamed)
    return answers


def play_to_the_end(client, window, board, palette, answers):
    boxes = client.children(palette)
    cells = client.children(board)
    blank = [k for k, cell in enumerate(cells) if cell.get_name().endswith("、空き")]
    check(blank, "the board has no blank cell")
    focus_mark = len(client.events)
    for k in blank:
        mark = len(client.events)
        client.do(boxes[answers[k]], "Press")
        client.do(cells[k], "Press")
        client.wait_for_event(f"cell {k} placed", lambda kind, r, n, d: kind == NAME_CHANGED and r == "table cell"
                              and n.endswith("、置いた色"), since=mark)
    told = client.wait_for_event("the completion told", lambda k, r, n, d: k == SHOWING and n.startswith("正解です。"),
                                 since=focus_mark)
    message = client.events[told][2]
    check(message.endswith("でした。"), f"the completion told {message!r}")
    check(not since(client, focus_mark, FOCUSED), "playing by actions moved the focus")

    mark = len(client.events)
    client.do(cells[blank[0]], "Press")  # a full board: a miss, and the completion again
    told = client.wait_for_event("the miss on a full board told", lambda k, r, n, d: k == SHOWING, since=mark)
    check(client.events[told][2] == "お手つき 1回目。" + message, f"a miss on the full board told {client.events[told][2]!r}")


def press_button(client, window, caption, done):
    """Presses a button by its action, which the toolkit runs a moment later, as a click that shows; waits
    for done(events since the press)."""
    mark = len(client.events)
    client.do(child_named(client, window, caption), "Press")
    client.wait_for(f"{caption} pressed", lambda: done(client.events[mark:]))


def chips_renamed(events):
    return sum(1 for kind, role, *_ in events if kind == NAME_CHANGED and role == "image") == 81


def lose(client, window, board, palette):
    press_button(client, window, "問題セット",
                 lambda events: any(e[0] == SHOWING and e[2] == "お手つきは１０回までです。" for e in events))
    cells = client.children(board)
    given = next(cell for cell in cells if cell.get_name().endswith("、問題の色"))
    mark = len(client.events)
    for _ in range(10):
        client.do(given, "Press")
    client.wait_for_event("the loss told", lambda k, r, n, d: k == SHOWING and "やり直し" in n, since=mark)
    spoken = [name for role, name, detail in since(client, mark, SHOWING) if role == "notification" and detail]
    expected = [f"お手つき {n}回目。" for n in range(1, 10)] + ["お手つき 10回目。お手つきを１０回したのでやり直しです。"]
    check(spoken == expected, f"the misses told {spoken}")


def body(s):
    require_locale("ja_JP.UTF-8")
    with accessibility_session(s.screen.display, s.tmp) as env:
        game_env = dict(JAPANESE_LOCALE, DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"],
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if WAYLAND:
            s.start_game({k: v for k, v in game_env.items() if v is not None})
        else:
            s.start_game(env=game_env)
        client = Client(env)
        window = client.window(TITLE)
        board = child_with_role(client, window, "table")
        palette = child_named(client, window, "春の使用する色")
        chips = child_named(client, window, "解答")
        check_tree(client, window, board, chips, palette)
        check_set_and_picks(client, window, palette)
        answers = answers_from_chips(client, window, chips)
        play_to_the_end(client, window, board, palette, answers)
        lose(client, window, board, palette)


WAYLAND = "--wayland" in sys.argv

if __name__ == "__main__":
    if WAYLAND:
        sys.argv.remove("--wayland")
        from wayland_session import WaylandScenario
        sys.exit(WaylandScenario("accessibility-wayland").run(body))
    sys.exit(Scenario("accessibility").run(body, tools=("dbus-daemon", "dbus-send")))
