#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class QWindow;

namespace ayatile::app {

// The window's icon, read from the one file that the game's icon name stands for, without looking through
// icon themes: once installed, the game's name in the hicolor theme (a link to the plain games icon); run
// from its build folder, the plain games icon itself. A theme lookup reads every theme's index and folder
// list first, which costs more than anything else the first frame waits for. Null where none of the
// files is there: the window manager then shows its generic program icon.
QIcon windowIcon();

// Gives the application `windowIcon()` once `window` has been shown for the first time and its first
// frame drawn: reading even one small picture first loads the toolkit's list of picture formats, and the
// first frame has no need of the icon. Window managers take an icon set on a shown window as well.
void setWindowIconAfterFirstFrame(QWindow* window);

// The files `windowIcon` tries, in order: the hicolor icon under the share folder beside the program's
// own bin folder (`programFolder`), under each of `dataFolders` (XDG_DATA_DIRS), then the plain one.
QStringList windowIconFiles(const QString& programFolder, const QStringList& dataFolders);

}  // namespace ayatile::app
