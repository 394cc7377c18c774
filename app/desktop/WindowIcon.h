#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace ayatile::app {

// The window's icon, read from the one file that the game's icon name stands for, without looking through
// icon themes: once installed, the game's name in the hicolor theme (a link to the plain games icon); run
// from its build folder, the plain games icon itself. A theme lookup reads every theme's index and folder
// list first, which costs more than anything else the first frame waits for. Null where none of the
// files is there: the window manager then shows its generic program icon.
QIcon windowIcon();

// The files `windowIcon` tries, in order: the hicolor icon under the share folder beside the program's
// own bin folder (`programFolder`), under each of `dataFolders` (XDG_DATA_DIRS), then the plain one.
QStringList windowIconFiles(const QString& programFolder, const QStringList& dataFolders);

}  // namespace ayatile::app
