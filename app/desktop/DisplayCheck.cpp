#include "app/desktop/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>

#include <QString>
#include <QtGlobal>

namespace ayatile::app {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

QtMessageHandler previousHandler = nullptr;

void endOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr) {
            previousHandler(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        }
        return;
    }
    // The toolkit has said what it tried; its own last words advise reinstalling, which does not help here.
    std::fputs(
        "ayatile: the display cannot be opened: under X11 check DISPLAY, under Wayland WAYLAND_DISPLAY "
        "and that qt6-wayland is installed\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

bool displayNamed() {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) {
        return true;
    }
    std::fputs(
        "ayatile: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the display to "
        "open the game on\n",
        stderr);
    return false;
}

DisplayFailureGuard::DisplayFailureGuard() {
    previousHandler = qInstallMessageHandler(endOnFatal);
}

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

}  // namespace ayatile::app
