#include "app/window/Form1.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/desktop/SystemBeep.h"
#include "app/window/AccessibleNames.h"
#include "app/window/ButtonFace.h"
#include "app/window/CaptionLabel.h"
#include "app/window/CondenseToFit.h"
#include "app/window/Faces.h"
#include "app/window/LightPalette.h"
#include "app/window/PictureBox.h"
#include "play/BoardFacts.h"
#include "play/EventTable.h"
#include "play/Events.h"

namespace ayatile::app {

namespace {

QString qstringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setPaletteColour(QWidget* widget, QPalette::ColorRole role, Colour colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour, palette));
    widget->setPalette(palette);
}

Qt::Alignment alignmentOf(Align align) {
    return align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

// The text of a box, or the caption of a button or label.
void setTextOf(QWidget* widget, ControlKind kind, const QString& text) {
    switch (kind) {
        case ControlKind::Button:
            static_cast<QPushButton*>(widget)->setText(text);
            return;
        case ControlKind::TextBox:
            static_cast<QLineEdit*>(widget)->setText(text);
            return;
        case ControlKind::Label:
            static_cast<QLabel*>(widget)->setText(text);
            return;
        case ControlKind::PictureBox:
            return;
    }
}

void applyStacking(const Form1& form) {
    // Each control in turn goes to the bottom, so the first of the list ends on top.
    for (ControlId id : StackingOrder) {
        form.control(id)->lower();
    }
}

void applyTabOrder(const Form1& form) {
    for (std::size_t i = 1; i < TabOrder.size(); ++i) {
        QWidget::setTabOrder(form.control(TabOrder[i - 1]), form.control(TabOrder[i]));
    }
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent), beeper_(soundSystemBeep), timer1_(this) {
    setObjectName(QStringLiteral("Form1"));
    timer1_.setObjectName(QStringLiteral("Timer1"));
    setWindowTitle(qstringOf(Form1Window.title));
    useLightLook(*this);
    setFont(windowFont());
    buildFromTable();
    applyStacking(*this);
    applyTabOrder(*this);
    connectEvents();

    // The model's controls as created: the widgets show them, and the timer runs as the model says.
    showAll();
    nameControls();

    fitting_.placeOnItsScreen(QRect(pixelsOf(Form1Window.left), pixelsOf(Form1Window.top),
                                    pixelsOf(Form1Window.width), pixelsOf(Form1Window.height)));
    control(TabOrder.front())->setFocus();
}

Form1::~Form1() = default;

void Form1::load() {
    runHandler(Form1_Load);
}

void Form1::buildFromTable() {
    widgets_.reserve(Form1Layout.size());
    for (const ControlEntry& entry : Form1Layout) {
        QWidget* widget = createControl(entry);
        widgets_.push_back(widget);
        widget->setObjectName(QString::fromStdString(nameOf(entry.id)));
        widget->setGeometry(pixelsOf(entry.left), pixelsOf(entry.top), pixelsOf(entry.width),
                            pixelsOf(entry.height));
        if (entry.font.points > 0) {
            widget->setFont(fontOf(entry.font));
        }
        if (entry.kind() == ControlKind::Label && !wrapsCaption(entry.id)) {
            condenseToFit(static_cast<QLabel*>(widget));
        }
    }
}

QWidget* Form1::createControl(const ControlEntry& entry) {
    switch (entry.kind()) {
        case ControlKind::PictureBox: {
            // A box's colour is part of the game's state; the first render gives it.
            const std::optional<ControlArray> within = traitsOf(entry.id.array).within;
            QWidget* parent = within ? control({*within, entry.id.index}) : this;
            return new PictureBox(entry.id.index, parent);
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(qstringOf(entry.caption), this);
            if (entry.back) {
                paintButtonFace(button, *entry.back);
            }
            return button;
        }
        case ControlKind::TextBox: {
            // The text is the game's and comes with the first render, once the font is on: a box made with
            // its text would lay it out in the window's font and then again in its own.
            auto* box = new QLineEdit(this);
            box->setAlignment(alignmentOf(entry.align) | Qt::AlignVCenter);
            // A paste is kept whole: a number padded past the box's default 32767 characters would
            // otherwise be cut off unseen, and the number with it.
            box->setMaxLength(std::numeric_limits<int>::max());
            return box;
        }
        case ControlKind::Label: {
            auto* label = new CaptionLabel(this);
            label->setText(qstringOf(entry.caption));
            label->setAlignment(alignmentOf(entry.align) | Qt::AlignTop);
            if (entry.back) {
                setPaletteColour(label, QPalette::Window, *entry.back);
            }
            if (entry.fore) {
                setPaletteColour(label, QPalette::WindowText, *entry.fore);
            }
            return label;
        }
    }
    return nullptr;
}

QWidget* Form1::control(ControlId id) const {
    const std::size_t row = rowOf(id);
    return row < widgets_.size() ? widgets_[row] : nullptr;
}

PictureBox* Form1::pictureBox(ControlId id) const {
    return kindOf(id) == ControlKind::PictureBox ? static_cast<PictureBox*>(control(id)) : nullptr;
}

void Form1::connectEvents() {
    for (std::size_t row = 0; row < Form1Layout.size(); ++row) {
        connectControl(Form1Layout[row], widgets_[row]);
    }
    connect(&timer1_, &QTimer::timeout, this, [this] { runHandler(Timer1_Timer); });
    timer1_.setTimerType(Qt::PreciseTimer);  // a clock: each second as close to a second as the system allows
}

void Form1::connectControl(const ControlEntry& entry, QWidget* widget) {
    if (const ButtonEvent* button = entry.events.buttonEvent()) {
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                [this, click = button->click] { runHandler(click); });
    }
    if (const BoxEvents* boxes = entry.events.boxEvents()) {
        auto* box = static_cast<PictureBox*>(widget);
        if (const BoxHandler mouseDown = boxes->mouseDown) {
            connect(box, &PictureBox::mouseDown, this,
                    [this, mouseDown](int k) { runHandler([mouseDown, k](Game& g) { mouseDown(g, k); }); });
        }
        if (const BoxHandler click = boxes->click) {
            connect(box, &PictureBox::clicked, this,
                    [this, click](int k) { runHandler([click, k](Game& g) { click(g, k); }); });
        }
    }
    if (const TextBoxField* field = entry.events.textBox()) {
        // Typing changes only the text the game reads back later; no handler answers it.
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
                [this, field](const QString& text) {
                    typeInto(game_, *field, text.toStdString());
                    shown_.controls.*field->text = game_.controls.*field->text;
                });
    }
}

void Form1::showAll() {
    showAgainst(nullptr);
}

void Form1::showChanges() {
    showAgainst(&shown_);
}

void Form1::showAgainst(const Shown* shown) {
    const Controls& now = game_.controls;
    const Controls* before = shown != nullptr ? &shown->controls : nullptr;
    for (int cell = 0; cell < CellCount; ++cell) {
        const auto k = static_cast<std::size_t>(cell);
        if (shown == nullptr || now.Picture1[k].backColour != before->Picture1[k].backColour ||
            game_.Given[k] != shown->given[k]) {
            nameCell(cell);
        }
    }
    if (shown == nullptr || now.Picture2 != before->Picture2) {
        namePaletteRow();
    }
    for (std::size_t row = 0; row < Form1Layout.size(); ++row) {
        showControl(Form1Layout[row], widgets_[row], before);
    }
    // Every write of the interval starts the period afresh, also a write of the same interval.
    if (shown == nullptr || now.Timer1 != before->Timer1) {
        if (now.Timer1.running()) {
            timer1_.start(now.Timer1.interval);
        } else {
            timer1_.stop();
        }
    }
    // A window shown afresh owes no beeps from before.
    const unsigned firstDue = shown != nullptr ? shown->beeps : game_.beeps;
    shown_ = {now, game_.Given, game_.beeps};
    for (unsigned beep = firstDue; beep < game_.beeps; ++beep) {
        beeper_();
    }
}

void Form1::showControl(const ControlEntry& entry, QWidget* widget, const Controls* shown) {
    const ModelField& field = entry.shows;
    if (field.box != nullptr) {
        auto* box = static_cast<PictureBox*>(widget);
        const ColourBox& now = field.box(game_.controls, entry.id.index);
        const ColourBox* before = shown != nullptr ? &field.box(*shown, entry.id.index) : nullptr;
        if (before == nullptr || now.backColour != before->backColour) {
            box->setBackColour(now.backColour);
        }
        if (before == nullptr || now.visible != before->visible) {
            box->setVisible(now.visible);
        }
    }
    if (field.text != nullptr) {
        const std::string& now = game_.controls.*field.text;
        if (shown == nullptr || now != shown->*field.text) {
            setTextOf(widget, entry.kind(), QString::fromStdString(now));
        }
    }
    if (field.visible != nullptr) {
        const bool now = game_.controls.*field.visible;
        if (shown == nullptr || now != shown->*field.visible) {
            widget->setVisible(now);
        }
    }
}

void Form1::nameControls() {
    for (std::size_t row = 0; row < Form1Layout.size(); ++row) {
        const QString name = standingName(Form1Layout[row].id);
        if (!name.isEmpty()) {
            widgets_[row]->setAccessibleName(name);
        }
    }
}

void Form1::nameCell(int cell) {
    QWidget* widget = control(Picture1(cell));
    const QString name = cellName(cell, cellContent(game_, cell));
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
}

void Form1::namePaletteRow() const {
    const std::optional<Season> season = seasonShown(game_.controls);
    for (int box = 0; box < static_cast<int>(PaletteTable.size()); ++box) {
        control(Picture2(box))->setAccessibleName(paletteBoxName(box, season));
    }
}

}  // namespace ayatile::app
