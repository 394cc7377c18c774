#pragma once

#include <QPushButton>

namespace ayatile::app {

// A push button that Return and keypad Enter press as Space does: down while the key is held, one Click
// when it comes up, however long the key repeats. Players of every desktop press a focused button so.
class PushButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace ayatile::app
