#include "app/window/Form1.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/desktop/SystemBeep.h"
#include "app/window/AccessibleControls.h"
#include "app/window/AccessibleNames.h"
#include "app/window/ButtonFace.h"
#include "app/window/CaptionLabel.h"
#include "app/window/CondenseToFit.h"
#include "app/window/Faces.h"
#include "app/window/LightPalette.h"
#include "app/window/PictureBox.h"
#include "app/window/PushButton.h"
#include "play/BoardFacts.h"
#include "play/EventTable.h"
#include "play/Events.h"
#include "play/PaletteFacts.h"

namespace ayatile::app {

namespace {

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

// Qt reports every name that is set, also one the control already has: set only what changed.
void setNameOf(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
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
    installAccessibleControls();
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
    nameControls();
    refresh();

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
            return new PictureBox(entry.id, parent);
        }
        case ControlKind::Button: {
            auto* button = new PushButton(qstringOf(entry.caption), this);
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
        // The set button's beep is a number out of range, told again on the status line.
        const bool beepShowsStatus = button->click == Command1_Click;
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                [this, click = button->click, beepShowsStatus] { runHandler(click, beepShowsStatus); });
    }
    if (const BoxEvents* boxes = entry.events.boxEvents()) {
        auto* box = static_cast<PictureBox*>(widget);
        // A cell's beeps are a miss and the completion, told again on the status line.
        const bool beepShowsStatus = entry.id.array == ControlArray::Picture1;
        if (const BoxHandler mouseDown = boxes->mouseDown) {
            connect(box, &PictureBox::mouseDown, this, [this, mouseDown, beepShowsStatus](int k) {
                runHandler([mouseDown, k](Game& g) { mouseDown(g, k); }, beepShowsStatus);
            });
        }
        if (const BoxHandler click = boxes->click) {
            connect(box, &PictureBox::clicked, this, [this, click, beepShowsStatus](int k) {
                runHandler([click, k](Game& g) { click(g, k); }, beepShowsStatus);
            });
        }
    }
    if (const TextBoxField* field = entry.events.textBox()) {
        // Typing changes only the text the game reads back later; no handler answers it.
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
                [this, field](const QString& text) {
                    typeInto(game_, *field, text.toStdString());
                    if (shown_) {
                        shown_->controls.*field->text = game_.controls.*field->text;
                    }
                });
    }
}

void Form1::refresh() {
    const Controls& now = game_.controls;
    const Shown* shown = shown_ ? &*shown_ : nullptr;
    const Controls* before = shown != nullptr ? &shown->controls : nullptr;
    nameBoxes(shown);
    for (std::size_t row = 0; row < Form1Layout.size(); ++row) {
        showControl(Form1Layout[row], widgets_[row], before);
    }
    // Every write of the interval starts the period afresh, also a write of the same interval.
    if (before == nullptr || now.Timer1 != before->Timer1) {
        if (now.Timer1.running()) {
            timer1_.start(now.Timer1.interval);
        } else {
            timer1_.stop();
        }
    }
    // A window shown afresh owes no beeps from before.
    const unsigned firstDue = shown != nullptr ? shown->beeps : game_.beeps;
    shown_ = Shown{now, game_.Given, game_.beeps};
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
            setNameOf(widgets_[row], name);
        }
    }
}

// A name follows what its box shows and where that colour stands in the palette row: only boxes whose own
// colour, content or visibility changed, or all of them when the row changed, are named afresh.
void Form1::nameBoxes(const Shown* shown) {
    const Controls& now = game_.controls;
    const Controls* before = shown != nullptr ? &shown->controls : nullptr;
    const bool rowChanged = before == nullptr || now.Picture2 != before->Picture2;
    for (int cell = 0; cell < CellCount; ++cell) {
        const auto k = static_cast<std::size_t>(cell);
        if (rowChanged || now.Picture1[k] != before->Picture1[k] || game_.Given[k] != shown->given[k]) {
            setNameOf(control(Picture1(cell)), cellName(cell, cellContent(game_, cell),
                                                        colourPhrase(now, now.Picture1[k].backColour)));
        }
        if (rowChanged || now.Picture3[k] != before->Picture3[k]) {
            const ColourBox& chip = now.Picture3[k];
            setNameOf(control(Picture3(cell)),
                      chipName(cell, chip.visible ? colourPhrase(now, chip.backColour) : QString()));
        }
    }
    if (!rowChanged) {
        return;
    }
    const std::optional<int> chosen = chosenPaletteBox(now);
    for (int box = 0; box <= LastPaletteBox; ++box) {
        const Colour colour = now.Picture2[static_cast<std::size_t>(box)].backColour;
        setNameOf(control(Picture2(box)), paletteBoxName(box, colourPhrase(now, colour)));
        pictureBox(Picture2(box))->setChosen(box != LastPaletteBox && chosen == box);
    }
    setPaletteGroupName(*this, paletteGroupName(seasonShown(now)));
}

void Form1::tell(const OutcomeMarks& before, bool beepShowsStatus) {
    const QString text =
        outcomeText(outcomeOf(before, game_, beepShowsStatus), game_.MissCount, game_.controls.Label3);
    if (!text.isEmpty()) {
        announce(*this, text);
    }
}

}  // namespace ayatile::app
