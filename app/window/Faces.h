#pragma once

#include <QFont>
#include <QStringList>

#include "app/window/LayoutTypes.h"

namespace ayatile::app {

// The face the window's text is drawn in: the game's own Japanese Gothic where it is installed, else the
// first installed stand-in for it; none where no Japanese Gothic is installed. Looked up once, by any of a
// face's names, so that the choice is the same in every locale.
const QStringList& gothicFamilies();

// Whether any face that draws Japanese is installed. Without one every caption is a row of boxes.
bool japaneseFaceInstalled();

// The font of a control whose table row gives it one.
QFont fontOf(const FontChoice& choice);

// The window's own font, which the controls without a font of their own use: the desktop's default size in
// the game's faces. Left to the desktop's default face, it would be whatever face fontconfig prefers for the
// locale's language, and the window would look different under each locale.
QFont windowFont();

}  // namespace ayatile::app
