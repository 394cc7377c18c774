// The window as assistive technology meets it on the offscreen platform: the tree of accessible objects,
// their names, roles, states and actions. The events they send need a platform bridge, which the offscreen
// platform lacks: the end-to-end tests hear them over AT-SPI, and through Orca itself.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <set>
#include <vector>

#include "palette/SeasonPalettes.h"
#include "play/Events.h"
#include "play/Outcome.h"
#include "tests/support/FormFixture.h"

using namespace ayatile::app;
using ayatile::BlankColour;
using ayatile::Colour;
using ayatile::app::testing::ShownForm;
using ayatile::app::testing::u16;

namespace {

QAccessibleInterface* accessibleOf(const ShownForm& shown, ControlId id) {
    return QAccessible::queryAccessibleInterface(shown.widget(id));
}

QAccessibleInterface* childWithRole(QAccessibleInterface* parent, QAccessible::Role role,
                                    const QString& name = {}) {
    for (int k = 0; k < parent->childCount(); ++k) {
        QAccessibleInterface* child = parent->child(k);
        if (child->role() == role && (name.isEmpty() || child->text(QAccessible::Name) == name)) {
            return child;
        }
    }
    return nullptr;
}

void press(const ShownForm& shown, ControlId id) {
    QAccessibleInterface* iface = accessibleOf(shown, id);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// What the notification says now.
QString notified(const ShownForm& shown) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown.form.get());
    QAccessibleInterface* notification = childWithRole(window, QAccessible::Notification);
    return notification != nullptr ? notification->text(QAccessible::Name) : QStringLiteral("(none)");
}

// The palette box that holds the answer of a cell, from the chip.
int rightBoxFor(const ShownForm& shown, int cell) {
    const Colour answer = shown.box(Picture3(cell))->backColour();
    for (int box = 0; box < 9; ++box) {
        if (shown.box(Picture2(box))->backColour() == answer) {
            return box;
        }
    }
    return -1;
}

std::vector<int> blankCells(const ShownForm& shown) {
    std::vector<int> cells;
    for (int k = 0; k < 81; ++k) {
        if (shown.box(Picture1(k))->backColour() == BlankColour) {
            cells.push_back(k);
        }
    }
    return cells;
}

}  // namespace

class Form1AccessibleTest : public QObject {
    Q_OBJECT

  private slots:
    // Walking the tree down and back up meets every object once and finds each where its parent says;
    // the block lines, which are drawing only, are met nowhere.
    void treeIsWholeAndLeavesOutTheLines() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown.form.get());
        std::set<QObject*> met;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* parent) {
            for (int k = 0; k < parent->childCount(); ++k) {
                QAccessibleInterface* child = parent->child(k);
                QVERIFY(child != nullptr && child->isValid());
                QCOMPARE(child->parent(), parent);
                QCOMPARE(parent->indexOfChild(child), k);
                if (child->object() != nullptr) {
                    QVERIFY2(met.insert(child->object()).second, qPrintable(child->object()->objectName()));
                }
                walk(child);
            }
        };
        walk(window);
        for (int line = 0; line < 4; ++line) {
            QVERIFY(!met.contains(shown.widget(Picture5(line))));
            QVERIFY(!met.contains(shown.widget(Picture6(line))));
        }
        for (int k = 0; k < 81; ++k) {
            QVERIFY(met.contains(shown.widget(Picture1(k))));
            QVERIFY(met.contains(shown.widget(Picture3(k))));
        }
        QVERIFY(met.contains(shown.widget(Label(3))));
        QVERIFY(met.contains(shown.widget(Command(10))));
    }

    // The board is a table of nine rows and columns whose cells know their place; the answers a group of
    // pictures; the palette a group of nine choices and the selected-colour window.
    void boardIsATableAndPaletteAGroup() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown.form.get());
        QAccessibleInterface* board = childWithRole(window, QAccessible::Table);
        QVERIFY(board != nullptr);
        QAccessibleTableInterface* table = board->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 9);
        QCOMPARE(table->columnCount(), 9);
        QCOMPARE(board->childCount(), 81);
        for (const auto& [row, column] : {std::pair{0, 0}, std::pair{2, 4}, std::pair{8, 8}}) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            QCOMPARE(cell, accessibleOf(shown, Picture1(row * 9 + column)));
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
            QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
            QCOMPARE(cell->tableCellInterface()->table(), board);
        }
        QCOMPARE(table->cellAt(9, 0), nullptr);

        QAccessibleInterface* palette = childWithRole(window, QAccessible::Grouping, u16(u"春の使用する色"));
        QVERIFY(palette != nullptr);
        QCOMPARE(palette->childCount(), 10);
        for (int box = 0; box < 9; ++box) {
            QCOMPARE(palette->child(box)->role(), QAccessible::RadioButton);
        }
        QCOMPARE(palette->child(9)->role(), QAccessible::Button);

        // The chips stand together beside the board, so that a screen reader reads a cell by its own name.
        QAccessibleInterface* answers = childWithRole(window, QAccessible::Grouping, u16(u"解答"));
        QVERIFY(answers != nullptr);
        QCOMPARE(answers->childCount(), 81);
        QCOMPARE(answers->child(40), accessibleOf(shown, Picture3(40)));
        QCOMPARE(answers->child(40)->role(), QAccessible::Graphic);
        QCOMPARE(table->cellAt(4, 4)->childCount(), 0);
    }

    // Cells and palette boxes are pressed; chips, which answer no click, offer no press.
    void pressOfferedWhereAClickDoesSomething() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        const QString pressAction = QAccessibleActionInterface::pressAction();
        for (ControlId id : {Picture1(0), Picture1(80), Picture2(0), Picture2(9)}) {
            QVERIFY(accessibleOf(shown, id)->actionInterface()->actionNames().contains(pressAction));
        }
        for (ControlId id : {Picture3(0), Picture5(0), Picture6(0)}) {
            QAccessibleActionInterface* actions = accessibleOf(shown, id)->actionInterface();
            QVERIFY(actions == nullptr || !actions->actionNames().contains(pressAction));
        }
        const ayatile::Game before = shown.form->game();
        accessibleOf(shown, Picture3(0))->actionInterface()->doAction(pressAction);
        QVERIFY(shown.form->game() == before);
    }

    // The same moves made by presses and by mouse clicks leave the two games exactly alike, down to the
    // box pressed last and the colour of the selected-colour window.
    void pressDoesWhatAClickDoes() {
        ShownForm byPress;
        ShownForm byClick;
        QVERIFY(QTest::qWaitForWindowExposed(byPress.form.get()) &&
                QTest::qWaitForWindowExposed(byClick.form.get()));
        std::vector<ControlId> moves{Command(7), Command(1), Picture2(3), Picture2(9)};
        const ShownForm& probe = byClick;
        probe.clickCentreOf(Command(7));
        probe.clickCentreOf(Command(1));
        const int blank = blankCells(probe).front();
        const int right = rightBoxFor(probe, blank);
        const int wrong = (right + 1) % 9;
        moves.insert(moves.end(), {Picture2(wrong), Picture1(blank), Picture2(right), Picture1(blank),
                                   Picture1(blank), Picture1(0), Command(5), Picture2(0)});
        for (std::size_t k = 2; k < moves.size(); ++k) {
            probe.clickCentreOf(moves[k]);
        }
        for (ControlId id : moves) {
            if (id.array == ControlArray::Command) {
                qobject_cast<QPushButton*>(byPress.widget(id))->click();
            } else {
                press(byPress, id);
            }
        }
        ayatile::Game pressed = byPress.form->game();
        pressed.controls.Text3 = byClick.form->game().controls.Text3;  // the clocks may differ by a tick
        pressed.controls.Timer1 = byClick.form->game().controls.Timer1;
        pressed.ElapsedSeconds = byClick.form->game().ElapsedSeconds;
        pressed.TimeText = byClick.form->game().TimeText;
        QVERIFY(pressed == byClick.form->game());
        QCOMPARE(byPress.beeps, byClick.beeps);
        QVERIFY(byPress.form->game().MissCount >= 2);
    }

    // The chosen box is the one that holds the selected colour: a pick moves the mark from one box to the
    // other, and a season that lacks the colour marks none.
    void chosenBoxIsChecked() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        auto checked = [&] {
            std::vector<int> boxes;
            for (int box = 0; box < 10; ++box) {
                if (accessibleOf(shown, Picture2(box))->state().checked) {
                    boxes.push_back(box);
                }
            }
            return boxes;
        };
        QCOMPARE(checked(), std::vector<int>{8});  // the window starts in the colour of spring box 8
        press(shown, Picture2(2));
        QCOMPARE(checked(), std::vector<int>{2});
        shown.box(Picture2(5))->setFocus();
        press(shown, Picture2(5));  // a press moves the mark, never the focus
        QCOMPARE(checked(), std::vector<int>{5});
        QCOMPARE(QApplication::focusWidget(), shown.widget(Picture2(5)));

        qobject_cast<QPushButton*>(shown.widget(Command(8)))->click();  // winter holds no spring yellow
        QCOMPARE(checked(), std::vector<int>{});
    }

    // A miss with its count, the loss and the completion are what the notification says, and the focus
    // stays where the player left it.
    void outcomesAreNotified() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        QCOMPARE(notified(shown), QString());
        qobject_cast<QPushButton*>(shown.widget(Command(1)))->click();
        QCOMPARE(notified(shown), u16(u"お手つきは１０回までです。"));

        const int blank = blankCells(shown).front();
        press(shown, Picture2((rightBoxFor(shown, blank) + 1) % 9));
        shown.widget(Picture1(blank))->setFocus();
        press(shown, Picture1(blank));
        QCOMPARE(notified(shown), u16(u"お手つき 1回目。"));
        for (int miss = 2; miss <= 9; ++miss) {
            press(shown, Picture1(blank));
        }
        QCOMPARE(notified(shown), u16(u"お手つき 9回目。"));
        press(shown, Picture1(blank));
        QCOMPARE(notified(shown), u16(u"お手つき 10回目。お手つきを１０回したのでやり直しです。"));
        QCOMPARE(QApplication::focusWidget(), shown.widget(Picture1(blank)));

        // Showing the answers names each chip's colour; hiding them takes it away again.
        const QString hidden = shown.widget(Picture3(blank))->accessibleName();
        qobject_cast<QPushButton*>(shown.widget(Command(2)))->click();
        const QString chip = shown.widget(Picture3(blank))->accessibleName();
        QVERIFY2(chip.startsWith(hidden + u16(u"、")) && chip.contains(u16(u"番 ")), qPrintable(chip));
        qobject_cast<QPushButton*>(shown.widget(Command(2)))->click();
        QCOMPARE(shown.widget(Picture3(blank))->accessibleName(), hidden);
    }

    // What each kind of event tells, read from the rules' model: the set and its mistyped number, the arrows
    // over a mistyped number (a beep that says nothing more), misses, the loss and what follows it.
    void outcomesOfEvents() {
        using ayatile::Game;
        auto blankWithWrongColour = [](Game& game) {
            ayatile::Command1_Click(game);
            int cell = 0;
            while (game.controls.Picture1[static_cast<std::size_t>(cell)].backColour != BlankColour) {
                ++cell;
            }
            const Colour answer = game.controls.Picture3[static_cast<std::size_t>(cell)].backColour;
            const int wrong = game.controls.Picture2[0].backColour == answer ? 1 : 0;
            ayatile::Picture2_MouseDown(game, wrong);
            ayatile::Picture2_Click(game, wrong);
            return cell;
        };
        struct Case {
            const char* name;
            std::function<void(Game&)> before;
            std::function<void(Game&)> event;
            bool beepShowsStatus;
            ayatile::Outcome told;
        };
        const auto set = [](Game& game) { ayatile::Command1_Click(game); };
        const auto mistype = [](Game& game) { game.controls.Text1 = "abc"; };
        const auto missTimes = [blankWithWrongColour](int misses) {
            return [blankWithWrongColour, misses](Game& game) {
                const int cell = blankWithWrongColour(game);
                for (int k = 0; k < misses; ++k) {
                    ayatile::Picture1_Click(game, cell);
                }
            };
        };
        const auto clickTheBlank = [](Game& game) {
            int cell = 0;
            while (game.controls.Picture1[static_cast<std::size_t>(cell)].backColour != BlankColour) {
                ++cell;
            }
            ayatile::Picture1_Click(game, cell);
        };
        const std::vector<Case> cases{
            {"first set", [](Game&) {}, set, true, {false, true}},
            {"the same set again", set, set, true, {false, false}},
            {"a mistyped number", mistype, set, true, {false, true}},
            {"the mistyped number again",
             [&](Game& g) {
                 mistype(g);
                 set(g);
             },
             set,
             true,
             {false, true}},
            {"an arrow over it", mistype, [](Game& g) { ayatile::Command3_Click(g); }, false, {false, false}},
            {"a miss", missTimes(0), clickTheBlank, true, {true, false}},
            {"the tenth miss", missTimes(9), clickTheBlank, true, {true, true}},
            {"after the loss", missTimes(10), clickTheBlank, true, {false, false}},
        };
        for (const Case& c : cases) {
            Game game;
            c.before(game);
            const ayatile::OutcomeMarks marks = ayatile::outcomeMarksOf(game);
            c.event(game);
            QVERIFY2(ayatile::outcomeOf(marks, game, c.beepShowsStatus) == c.told, c.name);
        }
    }

    // Problem 1 played to the end by presses alone, reading each answer from the chips' names as a player
    // with a screen reader does after pressing the answer button.
    void wholeGameThroughPresses() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        qobject_cast<QPushButton*>(shown.widget(Command(1)))->click();
        qobject_cast<QPushButton*>(shown.widget(Command(2)))->click();
        for (const int cell : blankCells(shown)) {
            const QString chip = accessibleOf(shown, Picture3(cell))->text(QAccessible::Name);
            const qsizetype comma = chip.indexOf(u16(u"、"));
            const int box = chip.mid(comma + 1, chip.indexOf(u16(u"番")) - comma - 1).toInt() - 1;
            QVERIFY2(box >= 0 && box < 9, qPrintable(chip));
            press(shown, Picture2(box));
            press(shown, Picture1(cell));
        }
        QVERIFY(blankCells(shown).empty());
        QCOMPARE(shown.form->game().MissCount, 0);
        const QString said = notified(shown);
        QVERIFY2(said.startsWith(u16(u"正解です。時間は")) && said.endsWith(u16(u"でした。")),
                 qPrintable(said));

        // One more press on the full board: the miss and the completion again, told together.
        press(shown, Picture1(0));
        QCOMPARE(notified(shown), u16(u"お手つき 1回目。") + said);
    }

    void returnAndEnterPressAButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    }

    // Return and keypad Enter press a focused button as Space does: one Click when the key comes up,
    // however long it was held.
    void returnAndEnterPressAButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        auto* button = qobject_cast<QPushButton*>(shown.widget(Command(10)));
        button->setFocus();
        QSignalSpy clicked(button, &QPushButton::clicked);
        const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
        QTest::keyPress(button, static_cast<Qt::Key>(key), mods);
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent again(QEvent::KeyPress, key, mods, QString(), /*autorep=*/true);
            QApplication::sendEvent(button, &again);
        }
        QCOMPARE(clicked.count(), 0);
        QTest::keyRelease(button, static_cast<Qt::Key>(key), mods);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(shown.form->game().controls.Label10Visible, clicks == 0);
    }
};

QTEST_MAIN(Form1AccessibleTest)
#include "Form1AccessibleTest.moc"
