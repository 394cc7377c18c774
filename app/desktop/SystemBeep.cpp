#include "app/desktop/SystemBeep.h"

#include <QApplication>

#ifdef AYATILE_HAVE_CANBERRA
#include "app/desktop/ThemeBell.h"
#endif

namespace ayatile::app {

void soundSystemBeep() {
#ifdef AYATILE_HAVE_CANBERRA
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        ThemeBell::instance().ring();
        return;
    }
#endif
    QApplication::beep();
}

}  // namespace ayatile::app
