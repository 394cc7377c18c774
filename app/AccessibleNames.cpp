#include "app/AccessibleNames.h"

#include <cstddef>

namespace ayatile::app {

namespace {

QString placeOf(int cell) {
    return QStringLiteral("%1行%2列").arg(cell / 9 + 1).arg(cell % 9 + 1);
}

QString seasonName(Season season) {
    switch (season) {
        case Season::Spring:
            return QStringLiteral("春");
        case Season::Summer:
            return QStringLiteral("夏");
        case Season::Autumn:
            return QStringLiteral("秋");
        case Season::Winter:
            return QStringLiteral("冬");
    }
    return {};
}

}  // namespace

QString cellName(int cell, CellContent content) {
    switch (content) {
        case CellContent::NotYetSet:
            return placeOf(cell);
        case CellContent::Blank:
            return placeOf(cell) + QStringLiteral("、空き");
        case CellContent::Given:
            return placeOf(cell) + QStringLiteral("、問題の色");
        case CellContent::Placed:
            return placeOf(cell) + QStringLiteral("、置いた色");
    }
    // Reached by a value that no case names; the place alone is still true of it.
    return placeOf(cell);
}

QString chipName(int cell) {
    return placeOf(cell) + QStringLiteral("の答え");
}

std::optional<Season> seasonOf(const std::array<ColourBox, 10>& paletteRow) {
    for (Season season : {Season::Spring, Season::Summer, Season::Autumn, Season::Winter}) {
        const Palette& palette = paletteOf(season);
        bool same = true;
        for (std::size_t k = 0; k < PaletteSize && same; ++k) {
            same = paletteRow[k].backColour == palette[k];
        }
        if (same) {
            return season;
        }
    }
    return std::nullopt;
}

QString paletteBoxName(int box, std::optional<Season> season) {
    if (box == static_cast<int>(SelectedColourWindow)) {
        return QStringLiteral("選択色");
    }
    const QString colour = QStringLiteral("使用する色 %1").arg(box + 1);
    return season ? seasonName(*season) + QStringLiteral("の") + colour : colour;
}

// Picture5(1) is the leftmost line, then Picture5(0), Picture5(2) and Picture5(3).
QString verticalLineName(int line) {
    constexpr std::array<int, 4> fromLeft{2, 1, 3, 4};
    return QStringLiteral("縦の太線 %1").arg(fromLeft.at(static_cast<std::size_t>(line)));
}

QString horizontalLineName(int line) {
    return QStringLiteral("横の太線 %1").arg(line + 1);
}

}  // namespace ayatile::app
