// What the window does where desktops differ: where it opens on small screens, the palette it keeps under a
// dark colour scheme, and double clicks, which players make out of habit.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyleHints>
#include <QTest>

#include "app/WindowPlacement.h"
#include "tests/support/FormFixture.h"

using namespace ayatile::app;
using ayatile::BlankColour;
using ayatile::Colour;
using ayatile::app::testing::pixelAt;
using ayatile::app::testing::ShownForm;

namespace {

// The first blank cell and the palette box that holds its answer.
std::pair<int, int> firstBlankAndItsBox(const ShownForm& shown) {
    for (int k = 0; k < 81; ++k) {
        if (shown.box(Picture1(k))->backColour() != BlankColour) {
            continue;
        }
        for (int j = 0; j < 9; ++j) {
            if (shown.box(Picture2(j))->backColour() == shown.box(Picture3(k))->backColour()) {
                return {k, j};
            }
        }
    }
    return {-1, -1};
}

QPalette darkScheme() {
    QPalette dark(QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::Window, QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3B));
    dark.setColor(QPalette::Base, QColor(0x1B, 0x1E, 0x20));
    return dark;
}

}  // namespace

class Form1DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    // The designed frame is 668 x 696 at 94, 101.
    void placeOnScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("1280 x 1024: as designed") << QRect(0, 0, 1280, 1024) << QPoint(94, 101);
        QTest::newRow("exactly room for it") << QRect(0, 0, 762, 797) << QPoint(94, 101);
        QTest::newRow("1366 x 768: up just enough") << QRect(0, 0, 1366, 768) << QPoint(94, 72);
        QTest::newRow("1366 x 768 over IceWM's task bar") << QRect(0, 0, 1366, 742) << QPoint(94, 46);
        QTest::newRow("1024 x 600 over IceWM's task bar: the top edge")
            << QRect(0, 0, 1024, 574) << QPoint(94, 0);
        QTest::newRow("1366 x 768 under a top panel") << QRect(0, 27, 1366, 741) << QPoint(94, 72);
        QTest::newRow("a bottom panel on 1366 x 768") << QRect(0, 0, 1366, 720) << QPoint(94, 24);
        QTest::newRow("narrow: left just enough") << QRect(0, 0, 700, 1024) << QPoint(32, 101);
        QTest::newRow("smaller than the window: its corner") << QRect(0, 0, 640, 480) << QPoint(0, 0);
        QTest::newRow("too small under a panel: the area's corner")
            << QRect(48, 27, 600, 453) << QPoint(48, 27);
        QTest::newRow("a second screen to the right") << QRect(1280, 0, 1366, 768) << QPoint(1280, 72);
    }

    void placeOnScreen() {
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(ayatile::app::placeOnScreen(QRect(94, 101, 668, 696), available), place);
    }

    // A dark scheme handed to the application, before the window is made or while it is shown, changes
    // nothing of the window's look: the green and teal captions stay on their light background.
    void keepsItsLightPaletteUnderADarkScheme() {
        const QPalette scheme = QApplication::palette();
        ShownForm light;
        QVERIFY(QTest::qWaitForWindowExposed(light.form.get()));
        const QImage before = light.form->grab().toImage();

        QApplication::setPalette(darkScheme());
        QApplication::processEvents();
        QCOMPARE(light.form->grab().toImage(), before);
        ShownForm madeUnderTheDarkScheme;
        QVERIFY(QTest::qWaitForWindowExposed(madeUnderTheDarkScheme.form.get()));
        const QImage dark = madeUnderTheDarkScheme.form->grab().toImage();
        QApplication::setPalette(scheme);

        QCOMPARE(dark, before);
        const QPoint helpPanel = light.widget(Label(10))->geometry().topLeft() + QPoint(2, 2);
        QVERIFY2(qGray(pixelAt(*madeUnderTheDarkScheme.form, helpPanel).rgb()) > 200,
                 "the help panel is not on a light background");
    }

    // The second press of a quick double click is no click: the right colour on a blank cell paints it and
    // counts no miss. Two clicks further apart than the desktop's double-click time are two clicks: the
    // second, on the painted cell, is a miss.
    void doubleClickOnACell_data() {
        QTest::addColumn<bool>("quick");
        QTest::addColumn<int>("misses");
        QTest::newRow("double click") << true << 0;
        QTest::newRow("two slow clicks") << false << 1;
    }

    void doubleClickOnACell() {
        QFETCH(bool, quick);
        QFETCH(int, misses);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(1));
        const auto [cell, box] = firstBlankAndItsBox(shown);
        QVERIFY(cell >= 0);
        shown.clickCentreOf(Picture2(box));
        const QPoint rim = shown.widget(Picture1(cell))->mapTo(shown.form.get(), QPoint(3, 20));

        if (quick) {
            QTest::mouseDClick(shown.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, rim);
        } else {
            shown.clickAt(rim);
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            shown.clickAt(rim);
        }

        QCOMPARE(shown.box(Picture1(cell))->backColour(), shown.box(Picture2(box))->backColour());
        QCOMPARE(shown.form->game().MissCount, misses);
        QCOMPARE(shown.beeps, misses);
    }

    // On a palette box a double click is one MouseDown and one Click.
    void doubleClickOnAPaletteBox() {
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        PictureBox* box = shown.box(Picture2(4));
        int downs = 0;
        int clicks = 0;
        connect(box, &PictureBox::mouseDown, box, [&downs] { ++downs; });
        connect(box, &PictureBox::clicked, box, [&clicks] { ++clicks; });

        QTest::mouseDClick(shown.form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           box->geometry().center());

        QCOMPARE(downs, 1);
        QCOMPARE(clicks, 1);
        QCOMPARE(shown.box(Picture2(9))->backColour(), box->backColour());
    }
};

QTEST_MAIN(Form1DesktopTest)
#include "Form1DesktopTest.moc"
