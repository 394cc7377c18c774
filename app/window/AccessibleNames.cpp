#include "app/window/AccessibleNames.h"

#include <array>
#include <string>

#include "app/window/Layout.h"
#include "palette/ColourWords.h"
#include "play/PaletteFacts.h"

namespace ayatile::app {

namespace {

QString placeOf(int cell) {
    return QStringLiteral("%1行%2列").arg(cellRow(cell) + 1).arg(cellColumn(cell) + 1);
}

QString verticalLineName(int line) {
    return QStringLiteral("縦の太線 %1").arg(verticalLinePlace(line));
}

QString horizontalLineName(int line) {
    return QStringLiteral("横の太線 %1").arg(line + 1);
}

QString withColour(const QString& name, const QString& colour) {
    return colour.isEmpty() ? name : name + QStringLiteral("、") + colour;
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

QString qstringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString colourPhrase(const Controls& controls, Colour colour) {
    const QString word = qstringOf(colourWord(colour));
    const std::optional<int> box = paletteBoxHolding(controls, colour);
    return box ? QStringLiteral("%1番 %2").arg(*box + 1).arg(word) : word;
}

QString cellName(int cell, CellContent content, const QString& colour) {
    switch (content) {
        case CellContent::NotYetSet:
            return placeOf(cell);
        case CellContent::Blank:
            return placeOf(cell) + QStringLiteral("、空き");
        case CellContent::Given:
            return withColour(placeOf(cell), colour) + QStringLiteral("、問題の色");
        case CellContent::Placed:
            return withColour(placeOf(cell), colour) + QStringLiteral("、置いた色");
    }
    return placeOf(cell);
}

QString chipName(int cell, const QString& colour) {
    return withColour(placeOf(cell) + QStringLiteral("の答え"), colour);
}

QString paletteBoxName(int box, const QString& colour) {
    if (box == LastPaletteBox) {
        return withColour(QStringLiteral("選択色"), colour);
    }
    return colour.isEmpty() ? QStringLiteral("%1番").arg(box + 1) : colour;
}

QString paletteGroupName(std::optional<Season> season) {
    const QString row = QStringLiteral("使用する色");
    return season ? qstringOf(seasonName(*season)) + QStringLiteral("の") + row : row;
}

QString outcomeText(const Outcome& outcome, std::int16_t missCount, const std::string& status) {
    QString text;
    if (outcome.missed) {
        text = QStringLiteral("お手つき %1回目。").arg(missCount);
    }
    if (outcome.statusShown) {
        text += qstringOf(status);
    }
    return text;
}

QString standingName(ControlId id) {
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
