#include <cstdio>
#include <optional>

#include <QApplication>

#include "app/DisplayCheck.h"
#include "app/Faces.h"
#include "app/FontconfigWarmUp.h"
#include "app/Form1.h"
#include "app/WindowWatch.h"

int main(int argc, char* argv[]) {
    using namespace ayatile::app;
    if (!displayNamed(argc, argv)) {
        return 1;
    }
    FontconfigWarmUp fonts;
    std::optional<DisplayFailureGuard> guard(std::in_place);
    // The application name is what X11 window managers read, as Latin-1, from WM_CLASS: it stays ASCII and
    // matches StartupWMClass in the desktop entry. The name players see is the display name.
    QApplication::setApplicationName(QStringLiteral("ayatile"));
    QApplication application(argc, argv);
    guard.reset();
    QApplication::setApplicationDisplayName(QStringLiteral("アヤタイル四季100"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    // The desktop entry's id: Wayland compositors and task bars tie the window to its entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.morvane.ayatile"));
    fonts.wait();
    if (!japaneseFaceInstalled()) {
        std::fputs(
            "ayatile: no Japanese face is installed, so the captions show as boxes: install the package "
            "fonts-ipafont-gothic\n",
            stderr);
    }

    // The toolkit's own default font would cost a face of its own, which nothing in the window draws with.
    QApplication::setFont(windowFont());
    Form1 form;
    WindowWatch watch(form);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    form.load();
    form.show();
    return QApplication::exec();
}
