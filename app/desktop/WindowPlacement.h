#pragma once

#include <QPoint>
#include <QRect>

namespace ayatile::app {

// Where the window's outer frame goes: at its designed place where the whole frame fits on the screen's
// available area there; otherwise moved up and left just as far as it must, and never past the area's
// top-left corner, so that a small screen shows the top of the window first.
QPoint placeOnScreen(const QRect& designedFrame, const QRect& available);

}  // namespace ayatile::app
