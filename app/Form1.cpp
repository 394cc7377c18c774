#include "app/Form1.h"

#include <string_view>

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/AccessibleNames.h"
#include "app/CaptionLabel.h"
#include "app/Faces.h"
#include "app/PictureBox.h"
#include "app/SystemBeep.h"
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

template <std::size_t N>
void renderBoxes(const std::array<ColourBox, N>& now, const std::array<ColourBox, N>& shown,
                 const std::array<PictureBox*, N>& boxes, bool everything) {
    for (std::size_t i = 0; i < N; ++i) {
        if (everything || now[i].backColour != shown[i].backColour) {
            boxes[i]->setBackColour(now[i].backColour);
        }
        if (everything || now[i].visible != shown[i].visible) {
            boxes[i]->setVisible(now[i].visible);
        }
    }
}

template <typename Widget>
void renderText(Widget* widget, const std::string& now, const std::string& shown, bool everything) {
    if (everything || now != shown) {
        widget->setText(QString::fromStdString(now));
    }
}

void applyStacking(const Form1& form) {
    // Each control in turn goes to the bottom, so the first of the list ends on top.
    for (ControlId id : StackingOrder) {
        // A control that sits inside another is lowered among its siblings there, not in the
        // window as a whole.
        form.control(id)->lower();
    }
}

void applyTabOrder(const Form1& form) {
    // The pairs are chained front to back, a to b and then b to c, since each call builds on the
    // place the one before gave its second widget.
    for (std::size_t i = 1; i < TabOrder.size(); ++i) {
        QWidget::setTabOrder(form.control(TabOrder[i - 1]), form.control(TabOrder[i]));
    }
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent), beeper_(soundSystemBeep), timer1_(this) {
    setObjectName(QStringLiteral("Form1"));
    timer1_.setObjectName(QStringLiteral("Timer1"));
    setWindowTitle(qstringOf(Form1Window.title));
    // The design's colours were chosen against a light background: a dark desktop scheme would leave the
    // green and teal captions on dark grey. Every role is set, so later changes of the scheme pass it by.
    setPalette(style()->standardPalette());
    setFont(windowFont());
    buildFromTable();
    applyStacking(*this);
    applyTabOrder(*this);
    connectEvents();

    // The model's controls as created: the widgets show them, and the timer runs as the model says.
    showModel(/*everything=*/true);
    nameControls();

    fitting_.placeOnItsScreen(QRect(pixelsOf(Form1Window.left), pixelsOf(Form1Window.top),
                                    pixelsOf(Form1Window.width), pixelsOf(Form1Window.height)));
    cells_[0]->setFocus();
}

Form1::~Form1() = default;

// The constructor does not run this handler; until load is called the window shows the model as it
// was created.
void Form1::load() {
    runHandler(Form1_Load);
}

void Form1::buildFromTable() {
    for (const ControlEntry& entry : Form1Layout) {
        QWidget* widget = createControl(entry);
        widget->setObjectName(QString::fromStdString(nameOf(entry.id)));
        widget->setGeometry(pixelsOf(entry.left), pixelsOf(entry.top), pixelsOf(entry.width),
                            pixelsOf(entry.height));
        if (entry.font.points > 0) {
            widget->setFont(fontOf(entry.font));
        }
        if (kindOf(entry.id) == ControlKind::Label && !wrapsCaption(entry.id)) {
            condenseToFit(labels_.at(static_cast<std::size_t>(entry.id.index)));
        }
    }
}

QWidget* Form1::createControl(const ControlEntry& entry) {
    const int index = entry.id.index;
    // A box's colour is part of the game's state; the first render gives it.
    const auto picture = [&](QWidget* parent) { return new PictureBox(index, parent); };
    switch (entry.id.array) {
        case ControlArray::Picture1:
            return cells_.at(index) = picture(this);
        case ControlArray::Picture3:
            return chips_.at(index) = picture(cells_.at(index));
        case ControlArray::Picture2:
            return paletteBoxes_.at(index) = picture(this);
        case ControlArray::Picture5:
            return verticalLines_.at(index) = picture(this);
        case ControlArray::Picture6:
            return horizontalLines_.at(index) = picture(this);
        case ControlArray::Command: {
            auto* button = new QPushButton(qstringOf(entry.caption), this);
            if (entry.back) {
                paintButtonFace(button, *entry.back);
            }
            return commands_.at(index) = button;
        }
        case ControlArray::Text: {
            // The text is the game's and comes with the first render, once the font is on: a box made with
            // its text would lay it out in the window's font and then again in its own.
            auto* box = new QLineEdit(this);
            box->setAlignment(alignmentOf(entry.align) | Qt::AlignVCenter);
            return texts_.at(index) = box;
        }
        case ControlArray::Label: {
            auto* label = new CaptionLabel(this);
            label->setText(qstringOf(entry.caption));
            label->setAlignment(alignmentOf(entry.align) | Qt::AlignTop);
            if (entry.back) {
                setPaletteColour(label, QPalette::Window, *entry.back);
            }
            if (entry.fore) {
                setPaletteColour(label, QPalette::WindowText, *entry.fore);
            }
            return labels_.at(index) = label;
        }
    }
    return nullptr;
}

QWidget* Form1::control(ControlId id) const {
    const auto index = static_cast<std::size_t>(id.index);
    switch (id.array) {
        case ControlArray::Command:
            return commands_.at(index);
        case ControlArray::Text:
            return texts_.at(index);
        case ControlArray::Label:
            return labels_.at(index);
        case ControlArray::Picture1:
        case ControlArray::Picture2:
        case ControlArray::Picture3:
        case ControlArray::Picture5:
        case ControlArray::Picture6:
            return pictureBox(id);
    }
    return nullptr;
}

PictureBox* Form1::pictureBox(ControlId id) const {
    const auto index = static_cast<std::size_t>(id.index);
    switch (id.array) {
        case ControlArray::Picture1:
            return cells_.at(index);
        case ControlArray::Picture2:
            return paletteBoxes_.at(index);
        case ControlArray::Picture3:
            return chips_.at(index);
        case ControlArray::Picture5:
            return verticalLines_.at(index);
        case ControlArray::Picture6:
            return horizontalLines_.at(index);
        default:
            return nullptr;
    }
}

void Form1::connectEvents() {
    for (PictureBox* cell : cells_) {
        connect(cell, &PictureBox::clicked, this,
                [this](int k) { runHandler([k](Game& g) { Picture1_Click(g, k); }); });
    }
    for (PictureBox* box : paletteBoxes_) {
        connect(box, &PictureBox::mouseDown, this,
                [this](int k) { runHandler([k](Game& g) { Picture2_MouseDown(g, k); }); });
        connect(box, &PictureBox::clicked, this,
                [this](int k) { runHandler([k](Game& g) { Picture2_Click(g, k); }); });
    }

    using Handler = void (*)(Game&);
    const std::array<Handler, 11> buttonHandlers{
        nullptr,        Command1_Click, Command2_Click, Command3_Click, Command4_Click, Command5_Click,
        Command6_Click, Command7_Click, Command8_Click, Command9_Click, Command10_Click};
    for (std::size_t c = 1; c < buttonHandlers.size(); ++c) {
        connect(commands_.at(c), &QPushButton::clicked, this,
                [this, handler = buttonHandlers.at(c)] { runHandler(handler); });
    }

    connect(&timer1_, &QTimer::timeout, this, [this] { runHandler(Timer1_Timer); });
    timer1_.setTimerType(Qt::PreciseTimer);  // a clock: each second as close to a second as the system allows

    // Typing changes only the text the game reads back later; no handler answers it.
    const std::array<std::string Controls::*, 4> textOf{nullptr, &Controls::Text1, &Controls::Text2,
                                                        &Controls::Text3};
    for (std::size_t t = 1; t < texts_.size(); ++t) {
        connect(texts_.at(t), &QLineEdit::textEdited, this,
                [this, field = textOf.at(t)](const QString& text) {
                    game_.controls.*field = text.toStdString();
                    shown_.controls.*field = game_.controls.*field;
                });
    }
}

void Form1::refresh() {
    showModel(/*everything=*/false);
}

void Form1::showModel(bool everything) {
    const Controls& now = game_.controls;
    const Controls& shown = shown_.controls;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (everything || now.Picture1[k].backColour != shown.Picture1[k].backColour ||
            game_.Given[k] != shown_.given[k]) {
            nameCell(k);
        }
    }
    if (everything || now.Picture2 != shown.Picture2) {
        namePaletteRow();
    }
    renderBoxes(now.Picture1, shown.Picture1, cells_, everything);
    renderBoxes(now.Picture2, shown.Picture2, paletteBoxes_, everything);
    renderBoxes(now.Picture3, shown.Picture3, chips_, everything);
    renderBoxes(now.Picture5, shown.Picture5, verticalLines_, everything);
    renderBoxes(now.Picture6, shown.Picture6, horizontalLines_, everything);
    renderText(texts_[1], now.Text1, shown.Text1, everything);
    renderText(texts_[2], now.Text2, shown.Text2, everything);
    renderText(texts_[3], now.Text3, shown.Text3, everything);
    renderText(labels_[3], now.Label3, shown.Label3, everything);
    renderText(commands_[10], now.Command10Caption, shown.Command10Caption, everything);
    if (everything || now.Label10Visible != shown.Label10Visible) {
        labels_[10]->setVisible(now.Label10Visible);
    }
    // Every write of the interval starts the period afresh, also a write of the same interval.
    if (everything || now.Timer1 != shown.Timer1) {
        if (now.Timer1.running()) {
            timer1_.start(now.Timer1.interval);
        } else {
            timer1_.stop();
        }
    }
    // A window shown afresh owes no beeps from before.
    const unsigned firstDue = everything ? game_.beeps : shown_.beeps;
    shown_ = {now, game_.Given, game_.beeps};
    for (unsigned beep = firstDue; beep < game_.beeps; ++beep) {
        beeper_();
    }
}

void Form1::nameControls() {
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        chips_[k]->setAccessibleName(chipName(static_cast<int>(k)));
    }
    for (std::size_t n = 0; n < verticalLines_.size(); ++n) {
        verticalLines_[n]->setAccessibleName(verticalLineName(static_cast<int>(n)));
        horizontalLines_[n]->setAccessibleName(horizontalLineName(static_cast<int>(n)));
    }
    // Buttons and labels go by their captions; these captions alone do not say what the control is for.
    commands_[3]->setAccessibleName(QStringLiteral("▲ 次の問題番号"));
    commands_[4]->setAccessibleName(QStringLiteral("▼ 前の問題番号"));
    texts_[1]->setAccessibleName(QStringLiteral("問題番号"));
    texts_[2]->setAccessibleName(QStringLiteral("お手つき回数"));
    texts_[3]->setAccessibleName(QStringLiteral("時間"));
}

void Form1::nameCell(std::size_t k) {
    const Colour colour = game_.controls.Picture1[k].backColour;
    const CellContent content = colour == DefaultBoxColour ? CellContent::NotYetSet
                                : colour == BlankColour    ? CellContent::Blank
                                : game_.Given[k]           ? CellContent::Given
                                                           : CellContent::Placed;
    const QString name = cellName(static_cast<int>(k), content);
    if (cells_[k]->accessibleName() != name) {
        cells_[k]->setAccessibleName(name);
    }
}

void Form1::namePaletteRow() {
    const std::optional<Season> season = seasonOf(game_.controls.Picture2);
    for (std::size_t k = 0; k < paletteBoxes_.size(); ++k) {
        paletteBoxes_[k]->setAccessibleName(paletteBoxName(static_cast<int>(k), season));
    }
}

}  // namespace ayatile::app
