// The window placed again when its screen changes under it, as a laptop's does when it leaves its monitor, on
// Qt's offscreen platform, whose screens the test reshapes through the platform's own configuration.

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/desktop/WindowFitting.h"
#include "app/desktop/WindowPlacement.h"

using ayatile::app::placeOnScreen;
using ayatile::app::WindowFitting;

namespace {

// The game's outer rectangle, frame and title bar included.
const QRect Designed(94, 101, 668, 696);

struct Screen {
    const char* name;
    QRect geometry;
};

// Gives the offscreen platform exactly these screens: one of the same name changes its geometry, a new name
// is a screen plugged in, a name left out a screen unplugged.
bool setScreens(std::initializer_list<Screen> screens) {
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    // The platform hands out its configuration call by name, as a plain pointer.
    void* call = native != nullptr ? native->nativeResourceForIntegration("setConfiguration") : nullptr;
    auto* set = reinterpret_cast<SetConfiguration>(call);
    if (set == nullptr) {
        return false;
    }
    QJsonArray list;
    for (const Screen& screen : screens) {
        list.append(QJsonObject{{"name", screen.name},
                                {"x", screen.geometry.x()},
                                {"y", screen.geometry.y()},
                                {"width", screen.geometry.width()},
                                {"height", screen.geometry.height()},
                                {"logicalDpi", 96},
                                {"logicalBaseDpi", 96},
                                {"dpr", 1.0}});
    }
    set(QJsonObject{{"screens", list}}, native);
    return true;
}

// A top-level window fitted as the game's is, shown and exposed.
struct FittedWindow {
    QWidget window;
    WindowFitting fitting{window};

    FittedWindow() {
        fitting.placeOnItsScreen(Designed);
        window.show();
    }
};

}  // namespace

class WindowFittingTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY2(QGuiApplication::platformName() == "offscreen",
                 "the test reshapes the offscreen platform's screens");
        QVERIFY2(setScreens({{"laptop", QRect(0, 0, 1280, 1024)}}),
                 "the offscreen platform takes no configuration");
        QTRY_COMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    }

    // A screen that shrinks under the window: the whole frame is brought back onto it, by the same rule as
    // at start-up; one smaller than the window gets the frame's corner, so that the title bar stays on it.
    void placedAgainWhenTheScreenShrinks_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("1024 x 768: up just enough") << QRect(0, 0, 1024, 768) << QPoint(94, 72);
        QTest::newRow("700 x 1024: left just enough") << QRect(0, 0, 700, 1024) << QPoint(32, 101);
        QTest::newRow("640 x 480, smaller than the window: its corner")
            << QRect(0, 0, 640, 480) << QPoint(0, 0);
    }

    void placedAgainWhenTheScreenShrinks() {
        QFETCH(QRect, screen);
        QFETCH(QPoint, place);
        QCOMPARE(placeOnScreen(Designed, screen), place);
        FittedWindow fitted;
        QVERIFY(QTest::qWaitForWindowExposed(&fitted.window));
        QTRY_COMPARE(fitted.window.frameGeometry(), Designed);
        QVERIFY(setScreens({{"laptop", screen}}));
        QTRY_COMPARE(fitted.window.frameGeometry().topLeft(), place);
        QCOMPARE(fitted.window.frameGeometry().size(), Designed.size());
    }

    // A place the player chose is kept while the whole window still fits there, and a screen that grows
    // again leaves the window where the smaller one put it.
    void thePlayersPlaceIsKeptWhileItFits() {
        FittedWindow fitted;
        QVERIFY(QTest::qWaitForWindowExposed(&fitted.window));
        const QPoint chosen(300, 50);
        fitted.window.move(chosen);
        QTRY_COMPARE(fitted.window.frameGeometry().topLeft(), chosen);

        QScreen* screen = QGuiApplication::primaryScreen();
        QSignalSpy changed(screen, &QScreen::geometryChanged);
        QVERIFY(setScreens({{"laptop", QRect(0, 0, 1024, 768)}}));
        QVERIFY(changed.wait());
        QCoreApplication::processEvents();
        QCOMPARE(fitted.window.frameGeometry().topLeft(), chosen);

        QVERIFY(setScreens({{"laptop", QRect(0, 0, 800, 600)}}));
        QTRY_COMPARE(fitted.window.frameGeometry().topLeft(), QPoint(132, 0));
        QVERIFY(setScreens({{"laptop", QRect(0, 0, 1280, 1024)}}));
        QTRY_COMPARE(screen->geometry(), QRect(0, 0, 1280, 1024));
        QCoreApplication::processEvents();
        QCOMPARE(fitted.window.frameGeometry().topLeft(), QPoint(132, 0));
    }

    // The monitor the window was on is unplugged: the window goes onto the screen it is handed to.
    void placedOnTheRemainingScreenWhenItsOwnGoes() {
        QVERIFY(setScreens({{"laptop", QRect(0, 0, 1280, 1024)}, {"monitor", QRect(1280, 0, 1920, 1080)}}));
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        FittedWindow fitted;
        QVERIFY(QTest::qWaitForWindowExposed(&fitted.window));
        const QPoint onMonitor(1280 + 600, 200);
        fitted.window.move(onMonitor);
        QTRY_COMPARE(fitted.window.frameGeometry().topLeft(), onMonitor);
        QTRY_COMPARE(fitted.window.windowHandle()->screen()->name(), QString("monitor"));

        QVERIFY(setScreens({{"laptop", QRect(0, 0, 1280, 1024)}}));
        QTRY_COMPARE(fitted.window.frameGeometry().topLeft(), QPoint(1280 - Designed.width(), 200));
    }
};

QTEST_MAIN(WindowFittingTest)
#include "WindowFittingTest.moc"
