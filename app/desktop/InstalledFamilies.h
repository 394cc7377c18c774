#pragma once

#include <QList>
#include <QStringList>

namespace ayatile::app {

// Every installed face by all the names fontconfig knows it by, one list a face: a Japanese face is
// listed by its Latin name and by its Japanese one ("IPAPGothic", "IPA Pゴシック"), where the toolkit's
// own family list holds one of them, which one depending on the locale. Read from fontconfig's font list
// in one pass, without its substitution rules. Empty without fontconfig.
QList<QStringList> installedFamilyNames();

}  // namespace ayatile::app
