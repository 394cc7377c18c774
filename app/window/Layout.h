#pragma once

// The control table of Form1: where every control sits, how it looks, what it says, the events that
// answer it and the field of the model it shows, as plain data. Places and sizes are in twips (1/1440 inch,
// 15 to a device-independent pixel), measured from the top-left corner of the client area, or of the parent
// cell for an answer chip. The window builds, wires and renders itself by walking Form1Layout. Nothing here
// includes Qt.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "app/window/LayoutTypes.h"
#include "bank/ProblemBank.h"
#include "palette/SeasonPalettes.h"
#include "play/BoardFacts.h"
#include "play/EventTable.h"

namespace ayatile::app {

// ---------------------------------------------------------------------------------------------------------
// The window.

// The title holds a wide blank (U+3000) between the two names.
inline constexpr WindowEntry Form1Window{"morvaneギャラリー　アヤタイル四季100", 1410, 1515, 10020, 10440};

// ---------------------------------------------------------------------------------------------------------
// Buttons.

// A season's name: its button's caption, and what the palette boxes say they hold.
constexpr std::string_view seasonName(Season season) {
    return factsOf(season).name;
}

// The buttons that are not a season's.
// clang-format off
inline constexpr std::array PlainButtonTable{
    //           control      left  top   width height back        fore  font               caption             align          shows
    ControlEntry{Command(1),  8280, 1320, 1335, 615,   0x00008080, {},   {11.25},           "問題セット",       Align::Centre},
    ControlEntry{Command(2),  8280, 1920, 1335, 615,   {},         {},   {11.25},           "解答を見る",       Align::Centre},
    ControlEntry{Command(3),  7920, 1320, 375,  375,   {},         {},   WindowDefaultFont, "▲",                Align::Centre},
    ControlEntry{Command(4),  7920, 1680, 375,  375,   {},         {},   WindowDefaultFont, "▼",                Align::Centre},
    ControlEntry{Command(9),  6360, 2040, 1935, 495,   {},         {},   {11.25},           "乱数で問題を選ぶ", Align::Centre},
    ControlEntry{Command(10), 7800, 8640, 1935, 375,   {},         {},   {11.25},           {},                 Align::Centre, {.text = &Controls::Command10Caption}},
};
// clang-format on

// The season buttons stand two abreast below 四季の選択, in the order of Seasons, each with its season's
// name on it in large type and its button colour.
struct ButtonGrid {
    int left, top;      // the first button's place
    int width, height;  // every button's size
    int across, down;   // from one button to the next beside it, and to the one below it
    int perRow;
};
inline constexpr ButtonGrid SeasonButtonGrid{6360, 4920, 1575, 495, 1680, 480, 2};
inline constexpr FontChoice SeasonButtonFont{18};

constexpr ControlEntry seasonButtonRow(std::size_t s) {
    const SeasonFacts& season = Seasons.at(s);
    const ButtonGrid& grid = SeasonButtonGrid;
    const auto column = static_cast<int>(s) % grid.perRow;
    const auto row = static_cast<int>(s) / grid.perRow;
    ControlEntry entry{Command(season.button), grid.left + column * grid.across, grid.top + row * grid.down,
                       grid.width, grid.height};
    entry.back = season.buttonBack;
    entry.font = SeasonButtonFont;
    entry.caption = season.name;
    entry.align = Align::Centre;
    return entry;
}

// Every button, in the order of their numbers.
constexpr std::array<ControlEntry, PlainButtonTable.size() + SeasonCount> buttonTable() {
    std::array<ControlEntry, PlainButtonTable.size() + SeasonCount> all{};
    std::size_t n = 0;
    for (const ControlEntry& entry : PlainButtonTable) {
        all[n++] = entry;
    }
    for (std::size_t s = 0; s < SeasonCount; ++s) {
        all[n++] = seasonButtonRow(s);
    }
    std::sort(all.begin(), all.end(),
              [](const ControlEntry& a, const ControlEntry& b) { return a.id.index < b.id.index; });
    return all;
}

inline constexpr std::array ButtonTable = buttonTable();

// ---------------------------------------------------------------------------------------------------------
// Text boxes: default colours, text centred.

// Their texts are the game's own state (Text1 starts at "1"): each shows the field the rules list for it.
// clang-format off
inline constexpr std::array TextBoxTable{
    //           control  left  top   width height back fore  font                      caption
    ControlEntry{Text(1), 6600, 1440, 735,  420,   {},  {},   {14.25},                  {}, Align::Centre},
    ControlEntry{Text(2), 7560, 2640, 375,  375,   {},  {},   {11.25},                  {}, Align::Centre},
    ControlEntry{Text(3), 7080, 3960, 2295, 495,   {},  {},   {18, FontStyle::Bold},    {}, Align::Centre},
};
// clang-format on

// ---------------------------------------------------------------------------------------------------------
// Labels: opaque, no frame, caption from the top, wrapped within the width and clipped.

inline constexpr std::string_view RulesBandText =
    "　アヤタイル四季　（100問Ｘ四季）    Tirvel Ver 1.0 　 　　　　　　　　　　ルール　　"
    "９Ｘ９のワクに９種類の色が縦９列・横９列のおよび太線で囲まれた３Ｘ３の各ブロックに重複しないように"
    "１色ずつ入ります。";

inline constexpr std::string_view HelpPanelText =
    "　遊び方　　▲▼や乱数で問題番号を選び、お好みの季節を選択して問題をセットします。"
    "ルールに従って答えを見つけたら　使用する色（９色)の中から答えの色をクリックし選択色の窓に表示されたのを"
    "確認してから答えの場所をクリックします。その色が表示されれば正解です。間違っている時は音で知らせお手つき"
    "になります。お手つきを１０回するとやり直しです。問題ははじめは易しく番号に従い４段階で難しくなっています"
    "。";

inline constexpr std::string_view WebAddressLine = "https://morvane.example/    ";
inline constexpr std::string_view MailLine = "メール　info@morvane.example";

// clang-format off
inline constexpr std::array LabelTable{
    //           control    left  top   width height back        fore        font                       caption                              align         shows
    ControlEntry{Label(1),  6240, 1500, 1695, 495,   {},         {},         {15.75},                   "第　　　　問",                      Align::Left},
    ControlEntry{Label(2),  720,  6360, 3255, 255,   {},         {},         {11.25},                   "使用する四季の色（9色）",           Align::Centre},
    ControlEntry{Label(3),  6240, 3120, 3375, 735,   0x00FFC0C0, 0x000000C0, {11.25, FontStyle::Bold},  {},                                  Align::Centre, {.text = &Controls::Label3}},
    ControlEntry{Label(4),  6240, 2760, 2295, 375,   {},         {},         {11.25},                   "お手つき回数　　　　回",            Align::Left},
    ControlEntry{Label(5),  4920, 6240, 975,  375,   {},         {},         {11.25},                   "　選択色",                          Align::Left},
    ControlEntry{Label(6),  120,  9120, 9615, 975,   0x00C0FFC0, 0x00FF8080, {14.25, FontStyle::Bold},  RulesBandText,                       Align::Left},
    ControlEntry{Label(7),  6240, 4080, 855,  495,   {},         {},         {15.75},                   "時間",                              Align::Centre},
    ControlEntry{Label(8),  120,  8040, 6015, 495,   0x00FFC0FF, 0x00FFFF00, {18},                      "morvaneギャラリー　パズルコーナー", Align::Centre},
    ControlEntry{Label(9),  6240, 120,  3375, 615,   0x0080FFFF, 0x000000FF, {18, FontStyle::Italic},   "アヤタイル",                        Align::Centre},
    ControlEntry{Label(10), 6240, 6000, 3615, 3015,  {},         0x00808000, {11.25},                   HelpPanelText,                       Align::Left,   {.visible = &Controls::Label10Visible}},
    ControlEntry{Label(11), 120,  8760, 3495, 375,   {},         0x00008000, {11.25},                   WebAddressLine,                      Align::Left},
    ControlEntry{Label(12), 6240, 720,  3375, 495,   0x00FFFFC0, 0x00FF00FF, {20.25},                   "四　季　(100問）",                  Align::Centre},
    ControlEntry{Label(14), 6600, 4560, 2775, 495,   {},         {},         {12, FontStyle::Bold},     "四季の選択",                        Align::Centre},
    ControlEntry{Label(15), 3840, 8760, 3495, 255,   {},         0x00008000, {11.25},                   MailLine,                            Align::Left},
};
// clang-format on

// The status line, the rules band and the help panel wrap their text over several lines; every other label
// caption is one line, which the window keeps whole.
constexpr bool wrapsCaption(ControlId id) {
    return id == Label(3) || id == Label(6) || id == Label(10);
}

// ---------------------------------------------------------------------------------------------------------
// The board. Cells, chips and block lines start without a colour of their own (the default box colour).

inline constexpr int CellSize = 615;
// The Left values of the cells column by column, and likewise their Top values row by row: 600 apart within
// a block, with a further 120 between blocks, so neighbours in a block overlap by 15 twips.
inline constexpr std::array<int, BoardSide> CellOffsets{360, 960, 1560, 2280, 2880, 3480, 4200, 4800, 5400};

// A chip's place is measured from the inside of its cell, within the cell's thin sunken frame of a pixel.
inline constexpr int CellFrame = 15;
inline constexpr int ChipInset = 120;  // from the top-left corner of the inside of the cell
inline constexpr int ChipSize = 375;

// Picture6: horizontal lines, top to bottom. Picture5: vertical lines, in the rules' order (checked below).
// clang-format off
inline constexpr std::array BlockLineTable{
    //           control      left  top  width height
    ControlEntry{Picture6(0), 360,  240,  5655, 135},
    ControlEntry{Picture6(1), 360,  2160, 5655, 135},
    ControlEntry{Picture6(2), 360,  4080, 5655, 135},
    ControlEntry{Picture6(3), 360,  6000, 5655, 135},
    ControlEntry{Picture5(0), 2160, 240,  135,  5895},
    ControlEntry{Picture5(1), 240,  240,  135,  5895},
    ControlEntry{Picture5(2), 4080, 240,  135,  5895},
    ControlEntry{Picture5(3), 6000, 240,  135,  5895},
};
// clang-format on

// The palette row and the selected-colour window Picture2(9). Their colours are the game's own state (the
// spring palette at start-up), so the window takes them from the game like every other box colour.
// clang-format off
inline constexpr std::array PaletteTable{
    //           control      left  top   width height
    ControlEntry{Picture2(0), 360,  6840, 375, 375},
    ControlEntry{Picture2(1), 840,  6840, 375, 375},
    ControlEntry{Picture2(2), 1320, 6840, 375, 375},
    ControlEntry{Picture2(3), 1800, 6840, 375, 375},
    ControlEntry{Picture2(4), 2280, 6840, 375, 375},
    ControlEntry{Picture2(5), 2760, 6840, 375, 375},
    ControlEntry{Picture2(6), 3240, 6840, 375, 375},
    ControlEntry{Picture2(7), 3720, 6840, 375, 375},
    ControlEntry{Picture2(8), 4200, 6840, 375, 375},
    ControlEntry{Picture2(9), 5040, 6600, 855, 855},
};
// clang-format on

// The block lines stand where the rules say: the vertical ones from left to right in their order.
constexpr int leftOfLine(ControlId id) {
    for (const auto& entry : BlockLineTable) {
        if (entry.id == id) {
            return entry.left;
        }
    }
    return -1;
}

constexpr bool verticalLinesInTheRulesOrder() {
    int left = -1;
    for (const int line : VerticalLinesFromLeft) {
        if (leftOfLine(Picture5(line)) <= left) {
            return false;
        }
        left = leftOfLine(Picture5(line));
    }
    return true;
}
static_assert(verticalLinesInTheRulesOrder(),
              "the vertical lines stand in the order VerticalLinesFromLeft gives");

// ---------------------------------------------------------------------------------------------------------
// The whole control table.

// Every cell and chip, and every row of the tables.
inline constexpr std::size_t ControlCount = 2 * std::size_t{CellCount} + BlockLineTable.size() +
                                            PaletteTable.size() + ButtonTable.size() + TextBoxTable.size() +
                                            LabelTable.size();

// The events the rules list for the control.
constexpr ControlEvents eventsOf(ControlId id) {
    ControlEvents events;
    for (std::size_t e = 0; e < ButtonEvents.size(); ++e) {
        if (ButtonEvents[e].control == id) {
            events.button = static_cast<int>(e);
        }
    }
    for (std::size_t e = 0; e < PictureBoxEvents.size(); ++e) {
        if (PictureBoxEvents[e].control == id.array && id.index < PictureBoxEvents[e].count) {
            events.boxes = static_cast<int>(e);
        }
    }
    for (std::size_t e = 0; e < TextBoxFields.size(); ++e) {
        if (TextBoxFields[e].control == id) {
            events.typedInto = static_cast<int>(e);
        }
    }
    return events;
}

// A row as the window reads it: with its events, and with the model field of a picture box or text box.
constexpr ControlEntry completed(ControlEntry entry) {
    entry.events = eventsOf(entry.id);
    if (entry.kind() == ControlKind::PictureBox) {
        entry.shows.box = traitsOf(entry.id.array).boxes;
    }
    if (entry.events.typedInto >= 0) {
        entry.shows.text = TextBoxFields[static_cast<std::size_t>(entry.events.typedInto)].text;
    }
    return entry;
}

// Every control in creation order: a cell comes before its chip, since the chip is the cell's child.
constexpr std::array<ControlEntry, ControlCount> layoutTable() {
    std::array<ControlEntry, ControlCount> table{};
    std::size_t n = 0;
    for (int k = 0; k < CellCount; ++k) {
        table[n++] = {Picture1(k), CellOffsets[cellColumn(k)], CellOffsets[cellRow(k)], CellSize, CellSize};
    }
    for (int k = 0; k < CellCount; ++k) {
        table[n++] = {Picture3(k), CellFrame + ChipInset, CellFrame + ChipInset, ChipSize, ChipSize};
    }
    for (const auto& entry : BlockLineTable) {
        table[n++] = entry;
    }
    for (const auto& entry : PaletteTable) {
        table[n++] = entry;
    }
    for (const auto& entry : ButtonTable) {
        table[n++] = entry;
    }
    for (const auto& entry : TextBoxTable) {
        table[n++] = entry;
    }
    for (const auto& entry : LabelTable) {
        table[n++] = entry;
    }
    for (auto& entry : table) {
        entry = completed(entry);
    }
    return table;
}

inline constexpr std::array<ControlEntry, ControlCount> Form1Layout = layoutTable();

// ---------------------------------------------------------------------------------------------------------
// Finding a control's row: the window keeps its widgets in the order of the table.

constexpr std::size_t membersAtMost() {
    int most = 0;
    for (const auto& entry : Form1Layout) {
        most = entry.id.index + 1 > most ? entry.id.index + 1 : most;
    }
    return static_cast<std::size_t>(most);
}

inline constexpr std::size_t MembersAtMost = membersAtMost();

using RowNumbers = std::array<std::array<std::uint16_t, MembersAtMost>, ControlArrays.size()>;

constexpr RowNumbers rowNumbers() {
    RowNumbers rows{};
    for (auto& array : rows) {
        array.fill(static_cast<std::uint16_t>(ControlCount));
    }
    for (std::size_t r = 0; r < Form1Layout.size(); ++r) {
        const ControlId id = Form1Layout[r].id;
        rows[static_cast<std::size_t>(id.array)][static_cast<std::size_t>(id.index)] =
            static_cast<std::uint16_t>(r);
    }
    return rows;
}

inline constexpr RowNumbers RowOfControl = rowNumbers();

// The row of control `id` in Form1Layout; ControlCount for a control the window does not have (Label13).
constexpr std::size_t rowOf(ControlId id) {
    if (id.index < 0 || std::cmp_greater_equal(id.index, MembersAtMost)) {
        return ControlCount;
    }
    return RowOfControl[static_cast<std::size_t>(id.array)][static_cast<std::size_t>(id.index)];
}
static_assert(rowOf(Picture1(0)) == 0 && rowOf(Label(13)) == ControlCount &&
              rowOf(Command(0)) == ControlCount);

constexpr bool everyRowFound() {
    for (std::size_t r = 0; r < Form1Layout.size(); ++r) {
        if (rowOf(Form1Layout[r].id) != r) {
            return false;
        }
    }
    return true;
}
static_assert(everyRowFound(), "each control has one row");

// Every event the rules list reaches a control of the window, and every button answers its click.
template <std::size_t N>
constexpr bool eachEntryAnswers(int ControlEvents::*entryOf, const std::array<int, N>& members) {
    std::array<int, N> found{};
    for (const auto& entry : Form1Layout) {
        if (entry.events.*entryOf >= 0) {
            ++found[static_cast<std::size_t>(entry.events.*entryOf)];
        }
    }
    return found == members;
}

constexpr bool everyEventWired() {
    std::array<int, ButtonEvents.size()> oneButtonEach{};
    oneButtonEach.fill(1);
    std::array<int, PictureBoxEvents.size()> everyMember{};
    for (std::size_t e = 0; e < PictureBoxEvents.size(); ++e) {
        everyMember[e] = PictureBoxEvents[e].count;
    }
    std::array<int, TextBoxFields.size()> oneBoxEach{};
    oneBoxEach.fill(1);
    for (const auto& entry : Form1Layout) {
        if (entry.kind() == ControlKind::Button && entry.events.button < 0) {
            return false;
        }
    }
    return eachEntryAnswers(&ControlEvents::button, oneButtonEach) &&
           eachEntryAnswers(&ControlEvents::boxes, everyMember) &&
           eachEntryAnswers(&ControlEvents::typedInto, oneBoxEach);
}
static_assert(everyEventWired(), "the rules' event lists and the control table name the same controls");

constexpr bool fallsOnWholePixels(const ControlEntry& entry) {
    return entry.left % TwipsPerPixel == 0 && entry.top % TwipsPerPixel == 0 &&
           entry.width % TwipsPerPixel == 0 && entry.height % TwipsPerPixel == 0;
}

constexpr bool everyControlOnWholePixels() {
    for (const auto& entry : Form1Layout) {
        if (!fallsOnWholePixels(entry)) {
            return false;
        }
    }
    return true;
}
static_assert(everyControlOnWholePixels(), "at 96 dpi every control lands on whole pixels");

// ---------------------------------------------------------------------------------------------------------
// Stacking and Tab order, each written as runs of controls of one array.

// The members of one array from one to another, either way round: {Command(10), Command(5)} is Command10,
// Command9, ..., Command5. With chips, each cell is followed by its answer chip.
struct Run {
    ControlId from;
    ControlId to;
    bool withChips = false;

    constexpr int step() const { return to.index >= from.index ? 1 : -1; }
    constexpr std::size_t length() const {
        const int members = (to.index - from.index) * step() + 1;
        return static_cast<std::size_t>(withChips ? 2 * members : members);
    }
};

constexpr Run only(ControlId id) {
    return {id, id};
}

template <std::size_t N, std::size_t R>
constexpr std::array<ControlId, N> listOf(const std::array<Run, R>& runs) {
    std::array<ControlId, N> list{};
    std::size_t n = 0;
    for (const Run& run : runs) {
        for (int k = run.from.index;; k += run.step()) {
            if (n < N) {
                list[n] = {run.from.array, k};
            }
            ++n;
            if (run.withChips && n < N) {
                list[n] = Picture3(k);
            }
            n += run.withChips ? 1 : 0;
            if (k == run.to.index) {
                break;
            }
        }
    }
    return list;
}

template <std::size_t R>
constexpr std::size_t lengthOf(const std::array<Run, R>& runs) {
    std::size_t length = 0;
    for (const Run& run : runs) {
        length += run.length();
    }
    return length;
}

inline constexpr int LastCell = CellCount - 1;
inline constexpr int LastLine = static_cast<int>(VerticalLinesFromLeft.size()) - 1;
inline constexpr int LastPaletteBox = static_cast<int>(SelectedColourWindow);

// Stacking, from the top: buttons, text boxes and picture boxes above all labels. Chips are not listed: each
// lies in its own cell, above the cell's surface.
inline constexpr std::size_t StackedCount = ControlCount - std::size_t{CellCount};

// clang-format off
inline constexpr std::array StackingRuns{
    Run{Command(10), Command(5)},
    Run{Picture6(LastLine), Picture6(0)},
    Run{Picture5(LastLine), Picture5(0)},
    Run{Picture2(LastPaletteBox), Picture2(4)},
    Run{Picture1(LastCell), Picture1(1)},
    Run{Text(3), Text(1)},
    Run{Command(4), Command(2)},
    Run{Picture2(3), Picture2(0)},
    only(Command(1)),
    only(Picture1(0)),
    only(Label(15)), only(Label(12)), only(Label(14)),
    Run{Label(11), Label(5)},
    only(Label(2)), only(Label(4)), only(Label(3)), only(Label(1)),
};
// clang-format on
static_assert(lengthOf(StackingRuns) == StackedCount,
              "the stacking lists every control but the chips, as many as the table has");

inline constexpr std::array<ControlId, StackedCount> StackingOrder = listOf<StackedCount>(StackingRuns);

// Keyboard focus: every button, text box and picture box in the order Tab visits them; then back to the
// first. Hidden chips are passed over.
inline constexpr std::size_t FocusableCount = ButtonTable.size() + TextBoxTable.size() +
                                              2 * std::size_t{CellCount} + PaletteTable.size() +
                                              BlockLineTable.size();

// clang-format off
inline constexpr std::array TabRuns{
    only(Picture1(0)),
    only(Command(1)),
    Run{Picture2(0), Picture2(3)},
    only(Picture3(0)),
    Run{Command(2), Command(4)},
    Run{Text(1), Text(3)},
    Run{Picture1(1), Picture1(LastCell), true},
    Run{Picture2(4), Picture2(LastPaletteBox)},
    Run{Picture5(0), Picture5(LastLine)},
    Run{Picture6(0), Picture6(LastLine)},
    Run{Command(5), Command(10)},
};
// clang-format on
static_assert(lengthOf(TabRuns) == FocusableCount,
              "Tab visits every button, text box and picture box, as many as the table has");

inline constexpr std::array<ControlId, FocusableCount> TabOrder = listOf<FocusableCount>(TabRuns);

// Both lists name controls of the table, each once.
template <std::size_t N>
constexpr bool eachControlOnce(const std::array<ControlId, N>& list) {
    std::array<bool, ControlCount> seen{};
    for (const ControlId id : list) {
        const std::size_t row = rowOf(id);
        if (row == ControlCount || seen[row]) {
            return false;
        }
        seen[row] = true;
    }
    return true;
}
static_assert(eachControlOnce(StackingOrder) && eachControlOnce(TabOrder));

}  // namespace ayatile::app
