#include "app/window/PictureBox.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include "palette/Colour.h"

namespace ayatile::app {

namespace {

// The box the last press went to: only a second press on that same box can end a double click. The
// toolkit pairs two quick presses a few pixels apart whatever lies under them, and across the seam of two
// cells they are two clicks on two cells.
const PictureBox* lastPressed = nullptr;

}  // namespace

// At one device pixel to a pixel the edge is four one-pixel rectangles: exactly the pixels of the toolkit's
// sunken panel, drawn at a fraction of its cost (its lines go through the pen and the stroker, and the
// first frame has 180 boxes). Scaled, or too thin to have four sides, the toolkit draws it.
void drawSunkenEdge(QPainter& painter, const QRect& rect, const QPalette& palette, qreal devicePixelRatio) {
    if (devicePixelRatio != 1.0 || rect.width() < 2 || rect.height() < 2) {
        qDrawShadePanel(&painter, rect, palette, /*sunken=*/true, /*lineWidth=*/1);
        return;
    }
    const QColor shade = palette.dark().color();
    const QColor light = palette.light().color();
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), shade);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), shade);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), light);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height() - 1), light);
}

QColor toQColor(Colour colour, const QPalette& palette) {
    if (colour == DefaultBoxColour) {
        return palette.color(QPalette::Button);
    }
    return {redOf(colour), greenOf(colour), blueOf(colour)};
}

PictureBox::PictureBox(ControlId id, QWidget* parent) : QWidget(parent), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBackColour(Colour colour) {
    if (colour != backColour_) {
        backColour_ = colour;
        update();
    }
}

QColor PictureBox::fillColour() const {
    return toQColor(backColour_, palette());
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), fillColour());
    drawSunkenEdge(painter, rect(), palette(), devicePixelRatioF());
}

void PictureBox::press() {
    emit mouseDown(id_.index);
    emit clicked(id_.index);
}

void PictureBox::setChosen(bool chosen) {
    if (chosen == chosen_) {
        return;
    }
    chosen_ = chosen;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

PictureBox::~PictureBox() {
    if (lastPressed == this) {
        lastPressed = nullptr;
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    lastPressed = this;
    if (event->button() == Qt::LeftButton) {
        leftButtonDown_ = true;
    }
    emit mouseDown(id_.index);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !leftButtonDown_) {
        return;
    }
    leftButtonDown_ = false;
    if (rect().contains(event->position().toPoint())) {
        emit clicked(id_.index);
    }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (lastPressed != this) {
        mousePressEvent(event);
        return;
    }
    // The second press of a double click on this box: the release that follows it finds no press to end.
    event->accept();
    leftButtonDown_ = false;
}

}  // namespace ayatile::app
