#include "app/window/CaptionLabel.h"

#include <cmath>

#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "app/window/CondenseToFit.h"

namespace ayatile::app {

namespace {

// The ascent of the game's own face, in em: its lines are one em high with no gap between them, and the
// baseline lies this far below the top of each.
constexpr double DesignAscent = 0.859375;

// Lays the whole text out one line per em from the top, each line on the design's baseline.
void layOut(QTextLayout& layout, const QTextOption& option, int width) {
    const QFont& face = layout.font();
    const int em = face.pixelSize() > 0 ? face.pixelSize() : QFontInfo(face).pixelSize();
    const double baseline = std::round(em * DesignAscent);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int top = 0;; top += em) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top + baseline - line.ascent()));
    }
    layout.endLayout();
}

// The pixels a glyph covers by more than half: an outline that only grazes a pixel tints it, and hides
// nothing of the character where another control covers that pixel.
QRect inkedPixels(const QRectF& ink) {
    return {QPoint(qRound(ink.left()), qRound(ink.top())),
            QPoint(qRound(ink.right()) - 1, qRound(ink.bottom()) - 1)};
}

// Whether every character of the laid-out text is drawn whole within `shown`.
bool inkLiesWithin(const QTextLayout& layout, const QRegion& shown) {
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRect ink = inkedPixels(face.boundingRect(glyphs[i]).translated(positions[i]));
            if (!ink.isEmpty() && !QRegion(ink).subtracted(shown).isEmpty()) {
                return false;
            }
        }
    }
    return true;
}

QTextOption optionOf(const QLabel& label) {
    QTextOption option(label.alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    return option;
}

}  // namespace

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAutoFillBackground(true);
}

// The label's rectangle less what the controls stacked above it cover. The seams of a pixel where
// neighbouring controls overlap hold no caption and are left out. Above the top edge the tallest marks of
// a face may reach a pixel out, where no closer setting would take them back: that is counted as shown.
QRegion CaptionLabel::shownPart() const {
    QRegion shown(rect().adjusted(0, -height(), 0, 0));
    if (parentWidget() == nullptr) {
        return shown;
    }
    // The parent's later children are stacked above the earlier ones.
    bool above = false;
    for (const QObject* child : parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == this) {
            above = true;
            continue;
        }
        if (!above || sibling == nullptr || sibling->isWindow() || sibling->isHidden()) {
            continue;
        }
        const QRect covered = sibling->geometry().translated(-pos()).intersected(rect());
        if (covered.width() > 1 && covered.height() > 1) {
            shown -= covered;
        }
    }
    return shown;
}

QFont CaptionLabel::drawingFont() const {
    return fitted().drawing;
}

// Each candidate font lays the whole caption out, every line down to the last, since a line below the
// bottom edge is a line cut off; a caption that fits as it is takes one layout and no search.
const CaptionLabel::Fitted& CaptionLabel::fitted() const {
    const QRegion shown = shownPart();
    if (fitted_ && fitted_->text == text() && fitted_->font == font() && fitted_->size == size() &&
        fitted_->shown == shown) {
        return *fitted_;
    }
    const QTextOption option = optionOf(*this);
    std::shared_ptr<const QTextLayout> lastWhole;
    const auto whole = [&](const QFont& candidate) {
        auto layout = std::make_shared<QTextLayout>(text(), candidate, const_cast<CaptionLabel*>(this));
        layOut(*layout, option, width());
        if (!inkLiesWithin(*layout, shown)) {
            return false;
        }
        lastWhole = std::move(layout);
        return true;
    };
    QFont drawing = font();
    if (!whole(drawing)) {
        drawing = condensedToFit(drawing, whole);
    }
    std::shared_ptr<const QTextLayout> layout = lastWhole;
    if (layout == nullptr || layout->font() != drawing) {
        // Cut off even at the narrowest, or found by a search whose last whole layout was a narrower one.
        auto drawn = std::make_shared<QTextLayout>(text(), drawing, const_cast<CaptionLabel*>(this));
        layOut(*drawn, option, width());
        layout = std::move(drawn);
    }
    fitted_ = Fitted{text(), font(), size(), shown, drawing, std::move(layout)};
    return *fitted_;
}

void CaptionLabel::paintEvent(QPaintEvent* /*event*/) {
    // Lines below the bottom edge are clipped away with the rest of what lies outside the label.
    const Fitted& caption = fitted();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    caption.layout->draw(&painter, QPointF(0, 0));
}

}  // namespace ayatile::app
