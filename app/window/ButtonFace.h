#pragma once

#include "palette/Colour.h"

class QPushButton;

namespace ayatile::app {

// A button with a back colour of its own shows that colour whole on a raised face.
void paintButtonFace(QPushButton* button, Colour colour);

}  // namespace ayatile::app
