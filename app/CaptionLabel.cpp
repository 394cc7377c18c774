#include "app/CaptionLabel.h"

#include <cmath>

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

namespace ayatile::app {

namespace {

// The ascent of the game's own face, in em: its lines are one em high with no gap between them, and the
// baseline lies this far below the top of each.
constexpr double DesignAscent = 0.859375;

}  // namespace

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAutoFillBackground(true);
}

void CaptionLabel::paintEvent(QPaintEvent* /*event*/) {
    const QFont& face = font();
    const int em = face.pixelSize() > 0 ? face.pixelSize() : QFontInfo(face).pixelSize();
    const double baseline = std::round(em * DesignAscent);

    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout layout(text(), face, this);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines below the bottom edge would be cut off anyway; one partly shown line is drawn and clipped.
    for (int top = 0; top < height(); top += em) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width());
        line.setPosition(QPointF(0, top + baseline - line.ascent()));
    }
    layout.endLayout();

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(0, 0));
}

}  // namespace ayatile::app
