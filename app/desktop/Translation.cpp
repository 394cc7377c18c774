#include "app/desktop/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ayatile::app {

QString toolkitTranslationsPath() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QTranslator* loadToolkitTranslation(const QString& directory) {
    // Named by its file, not by the locale: the window is Japanese under every locale, so the toolkit's
    // part of it is too.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), directory) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace ayatile::app
