#include "app/window/CondenseToFit.h"

#include <QFontMetrics>
#include <QLabel>

namespace ayatile::app {

namespace {

// Widths of the letters in percent of the face's own: narrower than this, Japanese reads as a smudge.
constexpr int NarrowestStretch = 80;

QFont stretchedTo(QFont font, int percent) {
    font.setStretch(percent);
    return font;
}

}  // namespace

// "第　　　　問" is a little wider than its label in a Gothic face whose wide blank is a full em; drawn
// slightly condensed it stays whole on its line instead of wrapping out of sight.
void condenseToFit(QLabel* label) {
    QFont font = label->font();
    const int width = QFontMetrics(font).horizontalAdvance(label->text());
    if (width <= label->width()) {
        return;
    }
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * (label->width() - 1) / width);
    label->setFont(font);
}

// Letters are narrowed as a whole, not set closer: the strokes of Japanese characters nearly fill their
// width, and set closer they would run into each other, and the last one of a line past the edge.
QFont condensedToFit(const QFont& font, const std::function<bool(const QFont&)>& fits) {
    if (fits(font) || !fits(stretchedTo(font, NarrowestStretch))) {
        return font;
    }
    // Narrower letters only ever take less room, so the widest that fit lie between the two.
    int fitting = NarrowestStretch;
    int tooWide = 100;
    while (tooWide - fitting > 1) {
        const int between = (fitting + tooWide) / 2;
        (fits(stretchedTo(font, between)) ? fitting : tooWide) = between;
    }
    return stretchedTo(font, fitting);
}

}  // namespace ayatile::app
