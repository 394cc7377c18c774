// What the window does where desktops differ: where it opens on small screens, the palette it keeps under a
// dark colour scheme, and double clicks, which players make out of habit.

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include "app/desktop/WindowPlacement.h"
#include "app/window/LightPalette.h"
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

// The pointer as a player moves it: to `point`, then the left button pressed there and released
// `holdMs` later, `atMs` after the start of a gesture. The toolkit sees the same events as from the
// desktop and itself decides which press ends a double click.
struct Click {
    QPoint point;
    int atMs;
    int holdMs = 40;
};

void clickOverTime(QWindow* window, std::initializer_list<Click> clicks) {
    // Far after anything QTest sent, which would otherwise pair with the first press.
    const int start = QTest::lastMouseTimestamp + 10 * QTest::mouseDoubleClickInterval;
    int end = start;
    for (const Click& click : clicks) {
        const QPointF local(click.point);
        const QPointF global(window->mapToGlobal(click.point));
        const int pressed = start + click.atMs;
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                            Qt::NoModifier, pressed - 1);
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, pressed);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, pressed + click.holdMs);
        end = pressed + click.holdMs;
    }
    QTest::lastMouseTimestamp = end + 10 * QTest::mouseDoubleClickInterval;
}

// Counts the double clicks the toolkit makes of the presses a window gets.
class DoubleClickCounter : public QObject {
  public:
    explicit DoubleClickCounter(QWindow* window) : window_(window) { window_->installEventFilter(this); }
    ~DoubleClickCounter() override { window_->removeEventFilter(this); }
    DoubleClickCounter(const DoubleClickCounter&) = delete;
    DoubleClickCounter& operator=(const DoubleClickCounter&) = delete;

    int count() const { return count_; }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count_ += event->type() == QEvent::MouseButtonDblClick ? 1 : 0;
        return false;
    }

  private:
    QWindow* window_;
    int count_ = 0;
};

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

    // The window's palette sets every colour of every group, so that nothing of a desktop's scheme shows
    // through, and they are Fusion's own light colours, as Fusion draws where no desktop has a say.
    void lightPaletteSetsEveryColour() {
        const QPalette light = lightPalette();
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QPalette fusionsOwn = fusion->standardPalette();
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                const QString where = QStringLiteral("group %1, role %2").arg(group).arg(role);
                QVERIFY2(light.isBrushSet(g, r), qPrintable(where));
                QVERIFY2(light.color(g, r).rgba() == fusionsOwn.color(g, r).rgba(),
                         qPrintable(where + QStringLiteral(": %1, Fusion's %2")
                                                .arg(light.color(g, r).name(QColor::HexArgb),
                                                     fusionsOwn.color(g, r).name(QColor::HexArgb))));
            }
        }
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

        const int apart = quick ? 120 : QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
        DoubleClickCounter doubleClicks(shown.form->windowHandle());
        clickOverTime(shown.form->windowHandle(), {{rim, 0}, {rim, apart}});
        QCOMPARE(doubleClicks.count(), quick ? 1 : 0);

        QCOMPARE(shown.box(Picture1(cell))->backColour(), shown.box(Picture2(box))->backColour());
        QCOMPARE(shown.form->game().MissCount, misses);
        QCOMPARE(shown.beeps, misses);
    }

    // Two quick clicks a few pixels apart on either side of the seam of two cells are one click on each
    // cell, each judged, though the toolkit takes the pair for a double click; on one cell they are one.
    // A judged click either paints a blank cell or counts a miss.
    void quickClicksOnTwoCellsAreTwoClicks_data() {
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<int>("secondCell");
        QTest::addColumn<int>("judged");
        // Cell 1 overlaps cell 0 at x = 64, cell 9 overlaps it at y = 64; the chips leave the rims free.
        QTest::newRow("cell 0, then cell 1 across their seam")
            << QPoint(62, 44) << 0 << QPoint(66, 44) << 1 << 2;
        QTest::newRow("cell 1, then cell 0 across their seam")
            << QPoint(66, 44) << 1 << QPoint(62, 44) << 0 << 2;
        QTest::newRow("cell 0, then cell 9 across their seam")
            << QPoint(44, 62) << 0 << QPoint(44, 66) << 9 << 2;
        QTest::newRow("cell 0, twice at one point") << QPoint(62, 44) << 0 << QPoint(62, 44) << 0 << 1;
        QTest::newRow("cell 0, twice 4 px apart") << QPoint(58, 44) << 0 << QPoint(62, 44) << 0 << 1;
    }

    void quickClicksOnTwoCellsAreTwoClicks() {
        QFETCH(QPoint, first);
        QFETCH(int, firstCell);
        QFETCH(QPoint, second);
        QFETCH(int, secondCell);
        QFETCH(int, judged);
        ShownForm shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.form.get()));
        shown.clickCentreOf(Command(1));
        QCOMPARE(shown.form->childAt(first), shown.widget(Picture1(firstCell)));
        QCOMPARE(shown.form->childAt(second), shown.widget(Picture1(secondCell)));
        const auto blankCells = [&shown] {
            int blank = 0;
            for (int k = 0; k < 81; ++k) {
                blank += shown.box(Picture1(k))->backColour() == BlankColour ? 1 : 0;
            }
            return blank;
        };
        const int blankBefore = blankCells();

        DoubleClickCounter doubleClicks(shown.form->windowHandle());
        clickOverTime(shown.form->windowHandle(), {{first, 0}, {second, 120}});

        QCOMPARE(doubleClicks.count(), 1);  // else this would test two plain clicks
        QCOMPARE(shown.form->game().MissCount + (blankBefore - blankCells()), judged);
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
