#include "app/window/AccessibleNames.h"

#include <array>
#include <string_view>

#include "app/window/Layout.h"

namespace ayatile::app {

namespace {

QString qstringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString placeOf(int cell) {
    return QStringLiteral("%1行%2列").arg(cellRow(cell) + 1).arg(cellColumn(cell) + 1);
}

QString chipName(int cell) {
    return placeOf(cell) + QStringLiteral("の答え");
}

QString verticalLineName(int line) {
    return QStringLiteral("縦の太線 %1").arg(verticalLinePlace(line));
}

QString horizontalLineName(int line) {
    return QStringLiteral("横の太線 %1").arg(line + 1);
}

// Buttons and text boxes whose caption alone does not say what the control is for.
struct CaptionlessName {
    ControlId id;
    std::string_view name;
};

constexpr std::array CaptionlessNames{
    CaptionlessName{Command(3), "▲ 次の問題番号"},
    CaptionlessName{Command(4), "▼ 前の問題番号"},
    CaptionlessName{Text(1), "問題番号"},
    CaptionlessName{Text(2), "お手つき回数"},
    CaptionlessName{Text(3), "時間"},
};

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
    return placeOf(cell);
}

QString paletteBoxName(int box, std::optional<Season> season) {
    if (box == static_cast<int>(SelectedColourWindow)) {
        return QStringLiteral("選択色");
    }
    const QString colour = QStringLiteral("使用する色 %1").arg(box + 1);
    return season ? qstringOf(seasonName(*season)) + QStringLiteral("の") + colour : colour;
}

QString standingName(ControlId id) {
    if (id.array == ControlArray::Picture3) {
        return chipName(id.index);
    }
    if (id.array == ControlArray::Picture5) {
        return verticalLineName(id.index);
    }
    if (id.array == ControlArray::Picture6) {
        return horizontalLineName(id.index);
    }
    for (const CaptionlessName& entry : CaptionlessNames) {
        if (entry.id == id) {
            return qstringOf(entry.name);
        }
    }
    return {};
}

}  // namespace ayatile::app
