#include "app/window/PushButton.h"

#include <QKeyEvent>

namespace ayatile::app {

namespace {

bool pressesLikeSpace(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

// The same key event with Space in place of Return or Enter, for the toolkit's own handling of Space.
QKeyEvent asSpace(const QKeyEvent* event) {
    return {event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event->isAutoRepeat()};
}

}  // namespace

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (!pressesLikeSpace(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    QKeyEvent space = asSpace(event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (!pressesLikeSpace(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    QKeyEvent space = asSpace(event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

}  // namespace ayatile::app
