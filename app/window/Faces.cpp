#include "app/window/Faces.h"

#include <algorithm>

#include <QFontDatabase>
#include <QStringList>

#include "app/desktop/InstalledFamilies.h"

namespace ayatile::app {

namespace {

// The game's face, then IPAPGothic, which has its metrics, then the other proportional Japanese Gothics
// that desktops ship, each by its Latin name. Fontconfig also knows a face by its Japanese name ("IPA P
// ゴシック"), and under a Japanese locale that is the name the toolkit lists it by.
const char16_t* const PreferredGothics[] = {
    u"ＭＳ Ｐゴシック",    u"MS PGothic",   u"IPAPGothic", u"IPAexGothic",  u"Noto Sans CJK JP",
    u"Source Han Sans JP", u"Noto Sans JP", u"VL PGothic", u"TakaoPGothic", u"Droid Sans Japanese",
};

// Whether a face goes by `name`: by the toolkit's list, else by any of the names fontconfig lists it by.
bool installedUnder(const QString& name, const QStringList& listed, const QList<QStringList>& installed) {
    return listed.contains(name, Qt::CaseInsensitive) ||
           std::any_of(installed.begin(), installed.end(),
                       [&](const QStringList& names) { return names.contains(name, Qt::CaseInsensitive); });
}

}  // namespace

const QStringList& gothicFamilies() {
    static const QStringList families = [] {
        // The first installed face is the one every caption is drawn in; whatever it lacks, fontconfig's
        // own stand-ins draw. The faces are sought by all their names among those installed, which is
        // one look at each list: asking the toolkit for a face by a name it does not list runs
        // fontconfig's substitution rules, for every face that is not installed too.
        const QStringList listed = QFontDatabase::families();
        const QList<QStringList> installed = installedFamilyNames();
        for (const char16_t* name : PreferredGothics) {
            const QString family = QString::fromUtf16(name);
            // Without fontconfig's own list, the toolkit is asked for the face by name.
            if (installed.isEmpty() ? QFontDatabase::hasFamily(family)
                                    : installedUnder(family, listed, installed)) {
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
