#include <cstdio>
#include <optional>

#include <QApplication>

#include "app/desktop/AppIdentity.h"
#include "app/desktop/CommandLine.h"
#include "app/desktop/DisplayCheck.h"
#include "app/desktop/FontconfigAnswers.h"
#include "app/desktop/FontconfigCheck.h"
#include "app/desktop/FontconfigWarmUp.h"
#include "app/desktop/ProcessEnd.h"
#include "app/desktop/Translation.h"
#include "app/desktop/WaylandDecorations.h"
#include "app/desktop/WindowIcon.h"
#include "app/desktop/WindowWatch.h"
#include "app/window/Faces.h"
#include "app/window/Form1.h"

int main(int argc, char* argv[]) {
    using namespace ayatile::app;
    reportIgnoredArguments(argc, argv);
    if (!displayNamed()) {
        return 1;
    }
    // Before any other thread runs: it may set a variable of the process environment.
    leaveFrameToCompositor();
    keepFontconfigAnswers();
    FontconfigWarmUp fonts;
    std::optional<DisplayFailureGuard> guard(std::in_place);
    QApplication::setApplicationName(QString::fromLatin1(applicationName));
    // The toolkit sees the program's name alone, none of its arguments: the window is the same however the
    // game was started. Started with an empty argument vector, the program still has a name to give it.
    static char programName[] = "ayatile";
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};
    QApplication application(toolkitArgc, toolkitArgv);
    guard.reset();
    QApplication::setApplicationDisplayName(QString::fromUtf8(applicationDisplayName));
    QApplication::setApplicationVersion(QString::fromLatin1(applicationVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    if (loadToolkitTranslation() == nullptr) {
        std::fputs(
            "ayatile: the toolkit's Japanese translation is not installed, so the text boxes' menu is in "
            "English: install the package qt6-translations-l10n\n",
            stderr);
    }
    fonts.wait();
    if (!japaneseFaceInstalled()) {
        // A fontconfig that answers nothing is told apart: installing the package would not help there.
        std::fputs(noJapaneseFaceLine(fontconfigReport(), ayatile::project::FontPackage).c_str(), stderr);
    }

    // The toolkit's own default font would cost a face of its own, which nothing in the window draws with.
    QApplication::setFont(windowFont());
    Form1 form;
    WindowWatch watch(form);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    form.load();
    form.show();
    WindowIconAfterFirstFrame icon(form.windowHandle());
    endProcess(QApplication::exec());
}
