#include "app/window/ButtonFace.h"

#include <QPushButton>

#include "app/window/PictureBox.h"

namespace ayatile::app {

// Styles that shade a button's face would wash its colour out; a style sheet keeps it whole, on a raised
// face that sinks when pressed.
void paintButtonFace(QPushButton* button, Colour colour) {
    const QString face = toQColor(colour, button->palette()).name();
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: black; border: 2px outset %1; }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:focus { border-color: palette(highlight); }")
            .arg(face));
}

}  // namespace ayatile::app
