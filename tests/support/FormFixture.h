#pragma once

#include <memory>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWindow>

#include "app/window/Form1.h"
#include "app/window/PictureBox.h"

namespace ayatile::app::testing {

// A window as the program starts it: built, loaded and shown. Beeps are counted instead of sounded.
struct ShownForm {
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
    int beeps = 0;

    ShownForm() {
        form->setBeeper([this] { ++beeps; });
        form->load();
        form->show();
    }

    bool waitUntilActive() const { return QTest::qWaitForWindowActive(form.get()); }

    QWidget* widget(ControlId id) const { return form->control(id); }
    PictureBox* box(ControlId id) const { return form->pictureBox(id); }

    // A click at a point of the client area, delivered through the window so that whatever lies on top
    // there takes it.
    void clickAt(QPoint point) const {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }
    void clickOn(ControlId id, QPoint offset) const { clickAt(widget(id)->mapTo(form.get(), offset)); }
    void clickCentreOf(ControlId id) const { clickOn(id, widget(id)->rect().center()); }
};

inline QString u16(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The caption of a button or label, or the text of a text box.
inline QString captionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return button->text();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
        return box->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    return {};
}

// The colour a game colour (0x00BBGGRR) is shown in.
inline QColor shownColour(Colour colour) {
    return {redOf(colour), greenOf(colour), blueOf(colour)};
}

inline bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// What the window really shows at a point of its client area, as painted.
inline QColor pixelAt(const Form1& form, QPoint point) {
    const QImage image = const_cast<Form1&>(form).grab(QRect(point, QSize(1, 1))).toImage();
    return image.pixelColor(0, 0);
}

}  // namespace ayatile::app::testing
