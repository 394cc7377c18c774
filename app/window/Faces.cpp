#include "app/window/Faces.h"

#include <QFontDatabase>
#include <QStringList>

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

}  // namespace ayatile::app
