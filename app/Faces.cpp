#include "app/Faces.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "app/PictureBox.h"

namespace ayatile::app {

namespace {

// The game's face, then IPAPGothic, which has its metrics, then the other proportional Japanese Gothics
// that desktops ship, each by its Latin name. Fontconfig also knows a face by its Japanese name ("IPA P
// ゴシック"), and under a Japanese locale that is the name the toolkit lists it by.
const char16_t* const PreferredGothics[] = {
    u"ＭＳ Ｐゴシック",    u"MS PGothic",   u"IPAPGothic", u"IPAexGothic",  u"Noto Sans CJK JP",
    u"Source Han Sans JP", u"Noto Sans JP", u"VL PGothic", u"TakaoPGothic", u"Droid Sans Japanese",
};

}  // namespace

const QStringList& gothicFamilies() {
    static const QStringList families = [] {
        // The first installed face is the one every caption is drawn in; whatever it lacks, fontconfig's
        // own stand-ins draw. A face is first sought in the list of installed families, which is one look;
        // only a face that the list does not name under this spelling is asked for by name, since each
        // such question runs fontconfig's substitution rules.
        const QStringList installed = QFontDatabase::families();
        for (const char16_t* name : PreferredGothics) {
            const QString family = QString::fromUtf16(name);
            if (installed.contains(family) || QFontDatabase::hasFamily(family)) {
                return QStringList{family};
            }
        }
        return QStringList{};
    }();
    return families;
}

bool japaneseFaceInstalled() {
    return !gothicFamilies().isEmpty() || !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

QFont windowFont() {
    QFont font;
    font.setFamilies(gothicFamilies());
    // Whatever the face lacks, a sans-serif draws: never a serif face for Latin text.
    font.setStyleHint(QFont::SansSerif);
    // The outlines are drawn as designed; hinting them for the screen costs more than all the rest of the
    // first frame's text, and at these sizes it gains little.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont fontOf(const FontChoice& choice) {
    QFont font = windowFont();
    font.setPixelSize(pixelsOfPoints(choice.points));
    font.setBold(choice.style == FontStyle::Bold);
    font.setItalic(choice.style == FontStyle::Italic);
    return font;
}

// Styles that shade a button's face would wash its colour out; a style sheet keeps it whole, on a raised
// face that sinks when pressed.
void paintButtonFace(QPushButton* button, Colour colour) {
    const QString face = toQColor(colour, button->palette()).name();
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: black; border: 2px outset %1; }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:focus { border-color: palette(highlight); }")
            .arg(face));
}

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

}  // namespace ayatile::app
