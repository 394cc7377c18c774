// Play through the window: mouse clicks as the player makes them, delivered through the window so that the
// control on top takes them, and what the window shows afterwards.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>

#include "palette/ColourWords.h"
#include "palette/SeasonPalettes.h"
#include "tests/support/FormFixture.h"
#include "tests/support/KeptColour.h"

using namespace ayatile::app;
using ayatile::BlankColour;
using ayatile::Colour;
using ayatile::app::testing::pixelAt;
using ayatile::app::testing::shownColour;
using ayatile::app::testing::ShownForm;

using ayatile::app::testing::u16;

namespace {

// The first blank cell as the board shows it, and the palette box that holds its answer.
struct Placement {
    int cell;
    int rightBox;
    int wrongBox;
};

Placement firstBlank(const ShownForm& shown) {
    for (int k = 0; k < 81; ++k) {
        if (shown.box(Picture1(k))->backColour() != BlankColour) {
            continue;
        }
        const Colour answer = shown.box(Picture3(k))->backColour();
        Placement placement{k, -1, -1};
        for (int j = 0; j < 9; ++j) {
            (shown.box(Picture2(j))->backColour() == answer ? placement.rightBox : placement.wrongBox) = j;
        }
        return placement;
    }
    return {-1, -1, -1};
}

// "3番 黄色": the colour of palette box `box` as a cell, a chip or the selected-colour window names it.
QString colourOfBox(const ShownForm& shown, int box) {
    return QStringLiteral("%1番 ").arg(box + 1) +
           QString::fromStdString(ayatile::colourWord(shown.box(Picture2(box))->backColour()));
}

QString paletteGroupNameOf(const ShownForm& shown) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(shown.widget(Picture2(0)));
    return box->parent()->text(QAccessible::Name);
}

QString textOf(const ShownForm& shown, ControlId id) {
    return qobject_cast<QLineEdit*>(shown.widget(id))->text();
}

// Replaces the problem number the way the player does: into the box, over what it held.
void typeProblemNumber(const ShownForm& shown, const QString& number) {
    auto* edit = qobject_cast<QLineEdit*>(shown.widget(Text(1)));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, number);
}

}  // namespace

class Form1PlayTest : public QObject {
    Q_OBJECT

  private slots:
    // A shown chip takes the click and answers nothing; only the cell's rim, or a cell whose chip is hidden,
    // reaches the cell and has the click judged. The colour picked is wrong, so a judged click is a miss.
    void clicksOnAndAroundTheChip_data() {
        QTest::addColumn<bool>("chipsShown");
        QTest::addColumn<QPoint>("where");  // in the cell
        QTest::addColumn<bool>("judged");
        QTest::newRow("middle of a shown chip") << true << QPoint(20, 20) << false;
        QTest::newRow("chip's corner") << true << QPoint(9, 9) << false;
        QTest::newRow("rim beside a shown chip") << true << QPoint(3, 20) << true;
        QTest::newRow("rim below a shown chip") << true << QPoint(20, 36) << true;
        QTest::newRow("middle, chip hidden") << false << QPoint(20, 20) << true;
    }

    void clicksOnAndAroundTheChip() {
        QFETCH(bool, chipsShown);
        QFETCH(QPoint, where);
        QFETCH(bool, judged);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(1));
        const Placement blank = firstBlank(shown);
        QVERIFY(blank.cell >= 0);
        shown.clickCentreOf(Picture2(blank.wrongBox));
        if (chipsShown) {
            shown.clickCentreOf(Command(2));
            QVERIFY(shown.widget(Picture3(blank.cell))->isVisible());
        }
        const ayatile::Controls before = shown.form->game().controls;

        shown.clickOn(Picture1(blank.cell), where);

        QCOMPARE(shown.form->game().MissCount, judged ? 1 : 0);
        QCOMPARE(shown.beeps, judged ? 1 : 0);
        QCOMPARE(textOf(shown, Text(2)), judged ? QStringLiteral("1") : QStringLiteral("0"));
        if (!judged) {
            QVERIFY(shown.form->game().controls == before);
        }
        QCOMPARE(shown.box(Picture1(blank.cell))->backColour(), BlankColour);
    }

    // Press and release on a palette box: MouseDown first, then Click, both with the box's index; the
    // selected-colour window then shows that box's colour. The window first holds a colour that no palette
    // box holds (spring's first, picked before summer is loaded), so that a copy from any other box shows,
    // also on a press of the selected-colour window itself.
    void paletteBoxPressAndRelease_data() {
        QTest::addColumn<int>("box");
        QTest::newRow("first box") << 0;
        QTest::newRow("middle box") << 5;
        QTest::newRow("last box") << 8;
        QTest::newRow("selected-colour window") << 9;
    }

    void paletteBoxPressAndRelease() {
        QFETCH(int, box);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Picture2(0));
        shown.clickCentreOf(Command(6));
        const Colour selected = shown.box(Picture2(9))->backColour();
        QCOMPARE(selected, ayatile::paletteOf(ayatile::Season::Spring)[0]);
        for (int k = 0; k < 9; ++k) {
            QVERIFY(shown.box(Picture2(k))->backColour() != selected);
        }
        QStringList events;
        PictureBox* pressed = shown.box(Picture2(box));
        connect(pressed, &PictureBox::mouseDown, pressed,
                [&events](int i) { events << QStringLiteral("down %1").arg(i); });
        connect(pressed, &PictureBox::clicked, pressed,
                [&events](int i) { events << QStringLiteral("click %1").arg(i); });
        const Colour colour = pressed->backColour();

        shown.clickCentreOf(Picture2(box));

        QCOMPARE(events,
                 QStringList({QStringLiteral("down %1").arg(box), QStringLiteral("click %1").arg(box)}));
        QCOMPARE(shown.form->game().SelectedPaletteIndex, box);
        QCOMPARE(shown.box(Picture2(9))->backColour(), colour);
        QCOMPARE(pixelAt(*shown.form, shown.widget(Picture2(9))->geometry().center()), shownColour(colour));
    }

    // A press on a box that is released elsewhere records the box and nothing more.
    void pressReleasedOutsideTheBox_data() {
        QTest::addColumn<QPoint>("release");  // in the window
        QTest::newRow("over the empty window") << QPoint(300, 510);
        QTest::newRow("over another palette box") << QPoint(24 + 32 * 6 + 12, 468);
        QTest::newRow("just past the box's edge") << QPoint(24 + 32 * 2 + 25, 468);
    }

    void pressReleasedOutsideTheBox() {
        QFETCH(QPoint, release);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Picture2(0));
        const ayatile::Controls before = shown.form->game().controls;
        const QPoint press = shown.widget(Picture2(2))->geometry().center();

        QTest::mousePress(shown.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(shown.form->windowHandle(), release);
        QTest::mouseRelease(shown.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, release);

        QCOMPARE(shown.form->game().SelectedPaletteIndex, 2);
        QVERIFY(shown.form->game().controls == before);
        QCOMPARE(shown.box(Picture2(9))->backColour(), before.Picture2[0].backColour);
    }

    void clockStaysStoppedAfterTheLoad() {
        ShownForm shown;
        QVERIFY(!shown.form->timer1().isActive());
        QTest::qWait(300);  // longer than the period the timer is created with
        QCOMPARE(textOf(shown, Text(3)), QStringLiteral("-1:-1:-1"));
    }

    void tickAdvancesTheTimeBox() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(1));
        QCOMPARE(textOf(shown, Text(3)), QStringLiteral(" 0: 0: 0"));
        QVERIFY(shown.form->timer1().isActive());
        QCOMPARE(shown.form->timer1().interval(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(shown, Text(3)), QStringLiteral(" 0: 0: 1"), 2500);
    }

    // A set while the clock runs starts the second afresh, so the first tick of the new game is a whole
    // second after the set. The clock is put part-way through a long period first: only a restart of the
    // window's timer brings it back to a full second, and no wall time has to pass to see it.
    void setRestartsTheSecond() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(1));
        const unsigned firstSet = shown.form->game().controls.Timer1.writes;
        auto* timer = shown.form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer == &shown.form->timer1());
        timer->start(60'000);

        shown.clickCentreOf(Command(1));

        QVERIFY(shown.form->game().controls.Timer1.writes > firstSet);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY2(timer->remainingTime() <= 1000, qPrintable(QString::number(timer->remainingTime())));
        QCOMPARE(textOf(shown, Text(3)), QStringLiteral(" 0: 0: 0"));
    }

    // What the player types stays in the box and is what the game reads; only a handler's own write
    // replaces the box's text.
    void typedTextReachesTheGame_data() {
        QTest::addColumn<int>("box");
        QTest::newRow("Text1") << 1;
        QTest::newRow("Text2") << 2;
        QTest::newRow("Text3") << 3;
    }

    void typedTextReachesTheGame() {
        QFETCH(int, box);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.form.get()));
        auto* edit = qobject_cast<QLineEdit*>(shown.widget(Text(box)));
        edit->setFocus();
        edit->end(false);
        const QString typed = edit->text() + QStringLiteral("2");
        QTest::keyClicks(edit, QStringLiteral("2"));

        const ayatile::Controls& model = shown.form->game().controls;
        const std::array<const std::string*, 4> field{nullptr, &model.Text1, &model.Text2, &model.Text3};
        QCOMPARE(QString::fromStdString(*field.at(box)), typed);

        // Another event leaves the box alone: the player's edit is still an edit.
        shown.clickCentreOf(Picture2(4));
        QCOMPARE(edit->text(), typed);
        QVERIFY(edit->isModified());
    }

    void stepButtonReadsTheTypedNumber() {
        ShownForm shown;
        QVERIFY(shown.waitUntilActive());
        typeProblemNumber(shown, QStringLiteral("41"));
        shown.clickCentreOf(Command(3));
        QCOMPARE(textOf(shown, Text(1)), QStringLiteral("42"));
    }

    void seasonButtonsRecolourThePaletteRow_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("season");
        // Every season of the table, so that one added there is shown through its own button here too.
        for (const ayatile::SeasonFacts& row : ayatile::Seasons) {
            QTest::newRow(std::string(row.key).c_str()) << row.button << int(row.season);
        }
    }

    void seasonButtonsRecolourThePaletteRow() {
        QFETCH(int, button);
        QFETCH(int, season);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(6));  // away from spring first, so that spring shows a change too
        shown.clickCentreOf(Command(button));
        const auto& palette = ayatile::paletteOf(static_cast<ayatile::Season>(season));
        for (int k = 0; k < 9; ++k) {
            const QPoint middle = shown.widget(Picture2(k))->geometry().center();
            QCOMPARE(pixelAt(*shown.form, middle), shownColour(palette.at(static_cast<std::size_t>(k))));
        }
    }

    void helpButtonHidesAndShowsThePanel() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        auto* button = qobject_cast<QPushButton*>(shown.widget(Command(10)));
        const QRect place = button->geometry();

        shown.clickCentreOf(Command(10));
        QVERIFY(!shown.widget(Label(10))->isVisible());
        QCOMPARE(button->text(), u16(u"遊び方"));
        QCOMPARE(shown.form->childAt(500, 500), nullptr);  // the window background shows through

        shown.clickCentreOf(Command(10));
        QVERIFY(shown.widget(Label(10))->isVisible());
        QCOMPARE(button->text(), u16(u"遊び方 閉じる"));
        QCOMPARE(button->geometry(), place);
    }

    // A cell says where it is, whether it is blank, given or placed by the player, and its colour; the set
    // decides which cells are given.
    void cellsNameTheirContent() {
        ShownForm shown;
        QVERIFY(shown.waitUntilActive());
        QCOMPARE(shown.widget(Picture1(0))->accessibleName(), u16(u"1行1列"));
        QCOMPARE(shown.widget(Picture1(80))->accessibleName(), u16(u"9行9列"));

        shown.clickCentreOf(Command(1));
        const Placement blank = firstBlank(shown);
        const QString place = QStringLiteral("%1行%2列").arg(blank.cell / 9 + 1).arg(blank.cell % 9 + 1);
        QCOMPARE(shown.widget(Picture1(blank.cell))->accessibleName(), place + u16(u"、空き"));
        int given = -1;
        for (int k = 0; k < 81 && given < 0; ++k) {
            given = shown.box(Picture1(k))->backColour() != BlankColour ? k : -1;
        }
        QVERIFY(given >= 0);
        QVERIFY(shown.widget(Picture1(given))->accessibleName().endsWith(u16(u"、問題の色")));

        shown.clickCentreOf(Picture2(blank.rightBox));
        shown.clickCentreOf(Picture1(blank.cell));
        const QString placed = place + u16(u"、") + colourOfBox(shown, blank.rightBox) + u16(u"、置いた色");
        QCOMPARE(shown.widget(Picture1(blank.cell))->accessibleName(), placed);

        // A mistyped number sets nothing, so the placed colour stays placed.
        typeProblemNumber(shown, QStringLiteral("abc"));
        shown.clickCentreOf(Command(1));
        QCOMPARE(shown.widget(Picture1(blank.cell))->accessibleName(), placed);

        // A set of the next problem decides afresh.
        typeProblemNumber(shown, QStringLiteral("2"));
        shown.clickCentreOf(Command(1));
        for (int k = 0; k < 81; ++k) {
            const bool isBlank = shown.box(Picture1(k))->backColour() == BlankColour;
            QVERIFY(shown.widget(Picture1(k))
                        ->accessibleName()
                        .endsWith(isBlank ? u16(u"、空き") : u16(u"、問題の色")));
        }
    }

    // The group of boxes names the season; each box its number and colour word; the selected-colour window
    // the colour it holds, by its number while the row holds it.
    void paletteBoxesNameTheirSeason_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("window");
        QTest::newRow("at start") << 0 << u16(u"春の使用する色") << u16(u"1番 薄い橙") << u16(u"9番 薄い青")
                                  << u16(u"選択色、9番 薄い青");
        QTest::newRow("summer") << 6 << u16(u"夏の使用する色") << u16(u"1番 赤") << u16(u"9番 緑")
                                << u16(u"選択色、薄い青");
        QTest::newRow("autumn") << 7 << u16(u"秋の使用する色") << u16(u"1番 薄い灰色") << u16(u"9番 紫")
                                << u16(u"選択色、薄い青");
        QTest::newRow("winter") << 8 << u16(u"冬の使用する色") << u16(u"1番 濃い紫") << u16(u"9番 青緑")
                                << u16(u"選択色、薄い青");
    }

    void paletteBoxesNameTheirSeason() {
        QFETCH(int, button);
        QFETCH(QString, group);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, window);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        if (button != 0) {
            shown.clickCentreOf(Command(button));
        }
        QCOMPARE(paletteGroupNameOf(shown), group);
        QCOMPARE(shown.widget(Picture2(0))->accessibleName(), first);
        QCOMPARE(shown.widget(Picture2(8))->accessibleName(), last);
        QCOMPARE(shown.widget(Picture2(9))->accessibleName(), window);
    }

    // Problem 1 from the set to the completion message, every move a click on the window.
    void wholeGameThroughClicks() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(1));
        QCOMPARE(qobject_cast<QLabel*>(shown.widget(Label(3)))->text(), u16(u"お手つきは１０回までです。"));
        QCOMPARE(textOf(shown, Text(2)), QStringLiteral("0"));

        bool firstPlacement = true;
        for (Placement next = firstBlank(shown); next.cell >= 0; next = firstBlank(shown)) {
            QVERIFY(next.rightBox >= 0);
            shown.clickCentreOf(Picture2(next.rightBox));
            shown.clickCentreOf(Picture1(next.cell));
            const Colour painted = shown.box(Picture2(next.rightBox))->backColour();
            QCOMPARE(shown.box(Picture1(next.cell))->backColour(), painted);
            if (firstPlacement) {
                const QPoint middle = shown.widget(Picture1(next.cell))->geometry().center();
                QCOMPARE(pixelAt(*shown.form, middle), shownColour(painted));
                firstPlacement = false;
            }
        }
        QVERIFY(!firstPlacement);

        const QString status = qobject_cast<QLabel*>(shown.widget(Label(3)))->text();
        QVERIFY2(status.startsWith(u16(u"正解です。時間は 0:")) && status.endsWith(u16(u"でした。")),
                 qPrintable(status));
        QCOMPARE(textOf(shown, Text(3)), QString());
        QCOMPARE(textOf(shown, Text(2)), QStringLiteral("0"));
        QVERIFY(!shown.form->timer1().isActive());
        QCOMPARE(shown.beeps, 1);

        // One more click on the full board: a miss and the completion again, one beep for each.
        shown.clickCentreOf(Picture1(0));
        QCOMPARE(shown.beeps, 3);
        QCOMPARE(textOf(shown, Text(2)), QStringLiteral("1"));
    }

    // A set that gives a cell the very colour the player had placed there changes only whether the cell is
    // given; its name follows all the same.
    void cellRenamedWhenASetGivesItsPlacedColour() {
        const std::optional<ayatile::testing::KeptColour> kept = ayatile::testing::keptColourAcrossASet();
        QVERIFY2(kept, "no two built-in problems keep a placed colour across a set");
        ShownForm shown;
        QVERIFY(shown.waitUntilActive());
        typeProblemNumber(shown, QString::number(kept->first));
        shown.clickCentreOf(Command(1));
        shown.clickCentreOf(Picture2(kept->value - 1));
        shown.clickCentreOf(Picture1(kept->cell));
        const QString place = QStringLiteral("%1行%2列").arg(kept->cell / 9 + 1).arg(kept->cell % 9 + 1) +
                              u16(u"、") + colourOfBox(shown, kept->value - 1);
        QCOMPARE(shown.widget(Picture1(kept->cell))->accessibleName(), place + u16(u"、置いた色"));
        const Colour placed = shown.box(Picture1(kept->cell))->backColour();

        typeProblemNumber(shown, QString::number(kept->second));
        shown.clickCentreOf(Command(1));

        QCOMPARE(shown.box(Picture1(kept->cell))->backColour(), placed);
        QCOMPARE(shown.widget(Picture1(kept->cell))->accessibleName(), place + u16(u"、問題の色"));
    }

    // The group names a season only while its boxes hold all nine of its colours: a row that differs from
    // spring in box 8 alone names none, and a season button brings the name back.
    void paletteRowNamesNoSeasonWhenOnlyTheLastBoxDiffers() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.form->game().controls.Picture2[8].backColour = ayatile::paletteOf(ayatile::Season::Winter)[8];
        shown.form->refresh();
        QCOMPARE(paletteGroupNameOf(shown), u16(u"使用する色"));
        QCOMPARE(shown.widget(Picture2(8))->accessibleName(), u16(u"9番 青緑"));
        QCOMPARE(shown.widget(Picture2(9))->accessibleName(), u16(u"選択色、薄い青"));

        shown.clickCentreOf(Command(5));
        QCOMPARE(paletteGroupNameOf(shown), u16(u"春の使用する色"));
        QCOMPARE(shown.widget(Picture2(8))->accessibleName(), u16(u"9番 薄い青"));
        QCOMPARE(shown.widget(Picture2(9))->accessibleName(), u16(u"選択色、9番 薄い青"));
    }
};

QTEST_MAIN(Form1PlayTest)
#include "Form1PlayTest.moc"
