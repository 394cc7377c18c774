#include "app/Form1.h"

#include <algorithm>
#include <string_view>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "app/AccessibleNames.h"
#include "app/PictureBox.h"
#include "play/Events.h"

namespace ayatile::app {

namespace {

QString qstringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The game's face first, then the proportional Japanese Gothics a Debian desktop ships. Only the installed
// ones are asked for: a face that is missing costs a search for stand-ins on every font the window loads,
// which is much of its start-up.
const QStringList& gothicFamilies() {
    static const QStringList installed = [] {
        // One look at the list of installed families: asking for each face by name would run fontconfig's
        // substitution rules once a face.
        const QStringList available = QFontDatabase::families();
        QStringList families;
        for (const QString& family : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                      QStringLiteral("Noto Sans CJK JP")}) {
            if (available.contains(family, Qt::CaseInsensitive)) {
                families.append(family);
            }
        }
        return families;
    }();
    return installed;
}

QFont fontOf(const FontChoice& entry) {
    QFont font;
    font.setFamilies(gothicFamilies());
    font.setPixelSize(pixelsOfPoints(entry.points));
    // The outlines are drawn as designed; hinting them for the screen costs more than all the rest of the
    // first frame's text, and at these sizes it gains little.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(entry.style == FontStyle::Bold);
    font.setItalic(entry.style == FontStyle::Italic);
    return font;
}

void setPaletteColour(QWidget* widget, QPalette::ColorRole role, Colour colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour, palette));
    widget->setPalette(palette);
}

// A button with a back colour of its own shows that colour whole, on a raised face that sinks when pressed;
// styles that shade the face would wash it out.
void paintButtonFace(QPushButton* button, Colour colour) {
    const QString face = toQColor(colour, button->palette()).name();
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: black; border: 2px outset %1; }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:focus { border-color: palette(highlight); }")
            .arg(face));
}

// A one-line caption a little wider than its label, as "第　　　　問" is in a Gothic face whose wide blank is
// a full em, is drawn slightly condensed so that it stays whole on its line instead of wrapping out of sight.
void condenseToFit(QLabel* label) {
    QFont font = label->font();
    const int width = QFontMetrics(font).horizontalAdvance(label->text());
    if (width <= label->width()) {
        return;
    }
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * (label->width() - 1) / width);
    label->setFont(font);
}

Qt::Alignment alignmentOf(Align align) {
    return align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

template <std::size_t N>
void renderBoxes(const std::array<ColourBox, N>& now, const std::array<ColourBox, N>& shown,
                 const std::array<PictureBox*, N>& boxes) {
    for (std::size_t i = 0; i < N; ++i) {
        if (now[i].backColour != shown[i].backColour) {
            boxes[i]->setBackColour(now[i].backColour);
        }
        if (now[i].visible != shown[i].visible) {
            boxes[i]->setVisible(now[i].visible);
        }
    }
}

template <typename Widget>
void renderText(Widget* widget, const std::string& now, const std::string& shown) {
    if (now != shown) {
        widget->setText(QString::fromStdString(now));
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

Form1::Form1(QWidget* parent) : QWidget(parent), beeper_([] { QApplication::beep(); }), timer1_(this) {
    setObjectName(QStringLiteral("Form1"));
    timer1_.setObjectName(QStringLiteral("Timer1"));
    setWindowTitle(qstringOf(Form1Window.title));
    buildFromTable();
    applyStacking(*this);
    applyTabOrder(*this);
    connectEvents();

    // The model's controls as created: the widgets show them, and the timer runs as the model says.
    renderAll();
    nameControls();

    move(pixelsOf(Form1Window.left), pixelsOf(Form1Window.top));
    fitOuterSize();
    cells_[0]->setFocus();
}

Form1::~Form1() = default;

void Form1::load() {
    answer(Form1_Load);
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
        if (kindOf(entry.id) == ControlKind::TextBox) {
            // A box made with its text lays it out in the window's font and then again in its own.
            texts_.at(static_cast<std::size_t>(entry.id.index))->setText(qstringOf(entry.caption));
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
            // The text comes once the font is on; see buildFromTable.
            auto* box = new QLineEdit(this);
            box->setAlignment(alignmentOf(entry.align) | Qt::AlignVCenter);
            return texts_.at(index) = box;
        }
        case ControlArray::Label: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setText(qstringOf(entry.caption));
            label->setWordWrap(true);
            label->setAlignment(alignmentOf(entry.align) | Qt::AlignTop);
            label->setAutoFillBackground(true);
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
                [this](int k) { answer([k](Game& g) { Picture1_Click(g, k); }); });
    }
    for (PictureBox* box : paletteBoxes_) {
        connect(box, &PictureBox::mouseDown, this,
                [this](int k) { answer([k](Game& g) { Picture2_MouseDown(g, k); }); });
        connect(box, &PictureBox::clicked, this,
                [this](int k) { answer([k](Game& g) { Picture2_Click(g, k); }); });
    }

    using Handler = void (*)(Game&);
    const std::array<Handler, 11> buttonHandlers{
        nullptr,        Command1_Click, Command2_Click, Command3_Click, Command4_Click, Command5_Click,
        Command6_Click, Command7_Click, Command8_Click, Command9_Click, Command10_Click};
    for (std::size_t c = 1; c < buttonHandlers.size(); ++c) {
        connect(commands_.at(c), &QPushButton::clicked, this,
                [this, handler = buttonHandlers.at(c)] { answer(handler); });
    }

    connect(&timer1_, &QTimer::timeout, this, [this] { answer(Timer1_Timer); });
    timer1_.setTimerType(Qt::PreciseTimer);  // a clock: each second as close to a second as the system allows

    // Typing changes only the text the game reads back later; no handler answers it.
    const std::array<std::string Controls::*, 4> textOf{nullptr, &Controls::Text1, &Controls::Text2,
                                                        &Controls::Text3};
    for (std::size_t t = 1; t < texts_.size(); ++t) {
        connect(texts_.at(t), &QLineEdit::textEdited, this,
                [this, field = textOf.at(t)](const QString& text) {
                    game_.controls.*field = text.toStdString();
                    shown_.*field = game_.controls.*field;
                });
    }
}

void Form1::renderAll() {
    const Controls& now = game_.controls;
    const auto paint = [](const auto& boxes, const auto& widgets) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            widgets[i]->setBackColour(boxes[i].backColour);
            widgets[i]->setVisible(boxes[i].visible);
        }
    };
    paint(now.Picture1, cells_);
    paint(now.Picture2, paletteBoxes_);
    paint(now.Picture3, chips_);
    paint(now.Picture5, verticalLines_);
    paint(now.Picture6, horizontalLines_);
    texts_[1]->setText(QString::fromStdString(now.Text1));
    texts_[2]->setText(QString::fromStdString(now.Text2));
    texts_[3]->setText(QString::fromStdString(now.Text3));
    labels_[3]->setText(QString::fromStdString(now.Label3));
    labels_[10]->setVisible(now.Label10Visible);
    commands_[10]->setText(QString::fromStdString(now.Command10Caption));
    shown_ = now;
    if (now.Timer1.running()) {
        timer1_.start(now.Timer1.interval);
    } else {
        timer1_.stop();
    }
    beepsSounded_ = game_.beeps;
}

void Form1::refresh() {
    const Controls& now = game_.controls;
    // Nothing but a set starts the clock: the cells that show a colour now are the problem's givens.
    const bool problemSet = now.Timer1 != shown_.Timer1 && now.Timer1.interval == ClockPeriodMs;
    if (problemSet) {
        for (std::size_t k = 0; k < cells_.size(); ++k) {
            givenAtSet_[k] = now.Picture1[k].backColour != BlankColour;
        }
    }
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (problemSet || now.Picture1[k].backColour != shown_.Picture1[k].backColour) {
            nameCell(k);
        }
    }
    if (now.Picture2 != shown_.Picture2) {
        namePaletteRow();
    }
    renderBoxes(now.Picture1, shown_.Picture1, cells_);
    renderBoxes(now.Picture2, shown_.Picture2, paletteBoxes_);
    renderBoxes(now.Picture3, shown_.Picture3, chips_);
    renderBoxes(now.Picture5, shown_.Picture5, verticalLines_);
    renderBoxes(now.Picture6, shown_.Picture6, horizontalLines_);
    renderText(texts_[1], now.Text1, shown_.Text1);
    renderText(texts_[2], now.Text2, shown_.Text2);
    renderText(texts_[3], now.Text3, shown_.Text3);
    renderText(labels_[3], now.Label3, shown_.Label3);
    renderText(commands_[10], now.Command10Caption, shown_.Command10Caption);
    if (now.Label10Visible != shown_.Label10Visible) {
        labels_[10]->setVisible(now.Label10Visible);
    }
    syncTimer();
    shown_ = now;

    while (beepsSounded_ < game_.beeps) {
        ++beepsSounded_;
        beeper_();
    }
}

void Form1::nameControls() {
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        nameCell(k);
        chips_[k]->setAccessibleName(chipName(static_cast<int>(k)));
    }
    namePaletteRow();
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
                                : givenAtSet_[k]           ? CellContent::Given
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

void Form1::syncTimer() {
    const TimerControl& now = game_.controls.Timer1;
    // Every write of the interval starts the period afresh, also a write of the same interval.
    if (now == shown_.Timer1) {
        return;
    }
    if (now.running()) {
        timer1_.start(now.interval);
    } else {
        timer1_.stop();
    }
}

void Form1::fitOuterSize() {
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    constexpr Extent controls = clientExtent();
    const int width =
        std::max(pixelsOf(controls.width), pixelsOf(Form1Window.width) - frame.left() - frame.right());
    const int height =
        std::max(pixelsOf(controls.height), pixelsOf(Form1Window.height) - frame.top() - frame.bottom());
    fittedFrame_ = frame;
    fittedSize_ = QSize(width, height);
    resize(fittedSize_);
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!playerResized_) {
        fitOuterSize();
    }
}

void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager may add its frame only after the window is mapped.
    if (!playerResized_ && isVisible() && windowHandle()->frameMargins() != fittedFrame_) {
        fitOuterSize();
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible() && size() != fittedSize_) {
        playerResized_ = true;
    }
}

}  // namespace ayatile::app
