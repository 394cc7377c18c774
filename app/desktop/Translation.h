#pragma once

#include <QString>

class QTranslator;

namespace ayatile::app {

// Where the toolkit's own translations are installed.
QString toolkitTranslationsPath();

// Loads the toolkit's own Japanese translation from `directory` and installs it in the application, so that
// what the toolkit itself writes (the text boxes' context menu) is Japanese like the rest of the window,
// whatever the locale. Returns the translator, which the application owns, or nullptr, leaving the toolkit's
// English, when the translation is not there. Call it once the QApplication exists and before the window is
// made.
QTranslator* loadToolkitTranslation(const QString& directory = toolkitTranslationsPath());

}  // namespace ayatile::app
