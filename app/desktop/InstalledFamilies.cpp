#include "app/desktop/InstalledFamilies.h"

#include <memory>

#ifdef AYATILE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace ayatile::app {

QList<QStringList> installedFamilyNames() {
    QList<QStringList> faces;
#ifdef AYATILE_HAVE_FONTCONFIG
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> any(FcPatternCreate(), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> names(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!any || !names) {
        return faces;
    }
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, any.get(), names.get()), FcFontSetDestroy);
    if (!fonts) {
        return faces;
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        QStringList face;
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            face.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
        }
        if (!face.isEmpty()) {
            faces.append(face);
        }
    }
#endif
    return faces;
}

}  // namespace ayatile::app
