#include "app/desktop/WindowIcon.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

#include "app/desktop/AppIdentity.h"

namespace ayatile::app {

namespace {

// The size the game's name is installed at in the hicolor theme (data/CMakeLists.txt), and the file that
// it links to, from the Adwaita theme.
constexpr const char* HicolorIconFolder = "icons/hicolor/48x48/apps/";
constexpr const char* PlainIconFile = "/usr/share/icons/Adwaita/48x48/legacy/applications-games.png";

// The data folders when XDG_DATA_DIRS is unset or empty, as freedesktop.org's base directory rules give them.
QStringList dataFoldersOfEnvironment() {
    const QString given = qEnvironmentVariable("XDG_DATA_DIRS");
    const QString folders = given.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : given;
    return folders.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The files `windowIcon` tries, in order: the hicolor icon under the share folder beside the program's
// own bin folder, under each of the data folders, then the plain one.
QStringList windowIconFiles(const QString& programFolder, const QStringList& dataFolders) {
    const QString file =
        QString::fromLatin1(HicolorIconFolder) + QString::fromLatin1(iconName) + QStringLiteral(".png");
    QStringList files;
    if (!programFolder.isEmpty()) {
        files.append(QDir::cleanPath(programFolder + QStringLiteral("/../share/") + file));
    }
    for (const QString& folder : dataFolders) {
        // A relative entry would make the icon depend on the folder the game was started from.
        if (QDir::isAbsolutePath(folder)) {
            files.append(QDir::cleanPath(folder + QLatin1Char('/') + file));
        }
    }
    files.append(QString::fromLatin1(PlainIconFile));
    files.removeDuplicates();
    return files;
}

}  // namespace

WindowIconAfterFirstFrame::WindowIconAfterFirstFrame(QWindow* window) {
    if (window == nullptr) {
        QGuiApplication::setWindowIcon(windowIcon());
        return;
    }
    window->installEventFilter(this);
}

bool WindowIconAfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    const auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
        watched->removeEventFilter(this);
        // Delivered after the expose has been handled, and its frame drawn, to event() below.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    return false;
}

bool WindowIconAfterFirstFrame::event(QEvent* event) {
    if (event->type() != QEvent::User) {
        return QObject::event(event);
    }
    QGuiApplication::setWindowIcon(windowIcon());
    return true;
}

QIcon windowIcon() {
    const QStringList files =
        windowIconFiles(QGuiApplication::applicationDirPath(), dataFoldersOfEnvironment());
    for (const QString& file : files) {
        // exists() follows the link: a link that leads nowhere (no Adwaita theme) is passed over.
        if (QFileInfo::exists(file)) {
            return QIcon(file);
        }
    }
    return {};
}

}  // namespace ayatile::app
