#pragma once

#include <QWidget>

#include "app/window/LayoutTypes.h"
#include "palette/Colour.h"

class QPainter;

namespace ayatile::app {

// A plain coloured rectangle with a thin sunken frame: a board cell, an answer chip, a block line, a palette
// box or the selected-colour window. It raises MouseDown when a mouse button goes down on it and Click when
// the left button that went down on it comes up again inside it, always in that order. The second press of a
// double click on the same box raises neither: players double-click out of habit, and one click is what
// they mean. Two quick presses on two boxes are two presses, however close together. A shown
// child box takes the clicks that land on it; a hidden one lets them through to its parent. It can take the
// keyboard focus but answers no keys; assistive technology presses it through press().
class PictureBox : public QWidget {
    Q_OBJECT

  public:
    PictureBox(ControlId id, QWidget* parent);
    ~PictureBox() override;

    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // The exact colour the game wrote; DefaultBoxColour until it writes one.
    Colour backColour() const { return backColour_; }
    void setBackColour(Colour colour);

    // What the box is filled with on screen.
    QColor fillColour() const;

    // The control this box is: which array, and its index there.
    ControlId id() const { return id_; }

    // A whole click as assistive technology asks for it: MouseDown, then Click, as a mouse press and
    // release inside the box raise them.
    void press();

    // Whether this palette box holds the colour that is chosen now; a change is told to assistive
    // technology as the box's checked state.
    bool chosen() const { return chosen_; }
    void setChosen(bool chosen);

  signals:
    void mouseDown(int index);
    void clicked(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    ControlId id_;
    Colour backColour_ = DefaultBoxColour;
    bool leftButtonDown_ = false;
    bool chosen_ = false;
};

// A box's thin sunken frame inside `rect`: dark along the top and the left, light along the bottom and the
// right, as the toolkit's shaded panel draws it.
void drawSunkenEdge(QPainter& painter, const QRect& rect, const QPalette& palette, qreal devicePixelRatio);

// The on-screen colour of a game colour (0x00BBGGRR); the default box colour becomes the toolkit's own
// background for boxes in `palette`.
QColor toQColor(Colour colour, const QPalette& palette);

}  // namespace ayatile::app
