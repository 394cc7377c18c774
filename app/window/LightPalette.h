#pragma once

#include <QPalette>

class QWidget;

namespace ayatile::app {

// The light palette the game's colours were chosen against, every colour of every group written out, so
// that no desktop scheme, platform theme or style has a say in it.
QPalette lightPalette();

// The whole application drawn in the Fusion style and the light palette, and `window` with the light
// palette as its own: a dark desktop scheme would leave the green and teal captions on dark grey, and its
// style would draw frames and faces in other shades. The application palette reaches what the window does
// not hand its palette down to, such as the number box's context menu; the window's own is kept even where
// the desktop hands out palettes of its own to some kinds of control.
void useLightLook(QWidget& window);

}  // namespace ayatile::app
