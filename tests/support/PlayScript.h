#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "play/Events.h"

// The events of the window written down as data, so that a random player or a fuzzer can drive the rules
// one event at a time and a failure can be printed event by event.
namespace ayatile::soak {

enum class EventKind : std::uint8_t {
    Spring,            // Command5
    Summer,            // Command6
    Autumn,            // Command7
    Winter,            // Command8
    Type,              // the player replaces the text of Text1 with `text`
    StepUp,            // Command3 ▲
    StepDown,          // Command4 ▼
    RandomNumber,      // Command9
    SetProblem,        // Command1
    PaletteMouseDown,  // Picture2(index) pressed
    PaletteClick,      // Picture2(index) released inside the box it was pressed on
    CellClick,         // Picture1(index)
    Ticks,             // `index` ticks of Timer1, each delivered only while the timer runs
    AnswerToggle,      // Command2
    HelpToggle,        // Command10
};

struct Event {
    EventKind kind = EventKind::Ticks;
    int index = 1;
    std::string text;
};

inline Event event(EventKind kind, int index = 0) {
    return Event{kind, index, {}};
}

inline Event typing(std::string text) {
    return Event{EventKind::Type, 0, std::move(text)};
}

// Answers `e` as the window would: the one handler of the event, run to its end.
inline void apply(Game& game, const Event& e) {
    switch (e.kind) {
        case EventKind::Spring:
            Command5_Click(game);
            break;
        case EventKind::Summer:
            Command6_Click(game);
            break;
        case EventKind::Autumn:
            Command7_Click(game);
            break;
        case EventKind::Winter:
            Command8_Click(game);
            break;
        case EventKind::Type:
            game.controls.Text1 = e.text;
            break;
        case EventKind::StepUp:
            Command3_Click(game);
            break;
        case EventKind::StepDown:
            Command4_Click(game);
            break;
        case EventKind::RandomNumber:
            Command9_Click(game);
            break;
        case EventKind::SetProblem:
            Command1_Click(game);
            break;
        case EventKind::PaletteMouseDown:
            Picture2_MouseDown(game, e.index);
            break;
        case EventKind::PaletteClick:
            Picture2_Click(game, e.index);
            break;
        case EventKind::CellClick:
            Picture1_Click(game, e.index);
            break;
        case EventKind::Ticks:
            // A stopped timer delivers nothing.
            for (int i = 0; i < e.index && game.controls.Timer1.running(); ++i) {
                Timer1_Timer(game);
            }
            break;
        case EventKind::AnswerToggle:
            Command2_Click(game);
            break;
        case EventKind::HelpToggle:
            Command10_Click(game);
            break;
    }
}

// Text between double quotes as a C literal would hold it: well-formed UTF-8 as it is, so that Japanese
// reads as Japanese, and every other byte below a blank or above ASCII as a \x escape.
inline std::string quoted(std::string_view text) {
    const auto lengthOfCharacterAt = [&text](std::size_t at) -> std::size_t {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead >= 0xF5 || at + length > text.size()) {
            return 0;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
                return 0;
            }
        }
        return length;
    };
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char ch = text[at];
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
            ++at;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
            ++at;
        } else if (const std::size_t length = byte >= 0x80 ? lengthOfCharacterAt(at) : 0; length > 0) {
            out += text.substr(at, length);
            at += length;
        } else {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
            out += hex.data();
            ++at;
        }
    }
    return out + '"';
}

inline std::string describe(const Event& e) {
    switch (e.kind) {
        case EventKind::Spring:
            return "Command5 (spring)";
        case EventKind::Summer:
            return "Command6 (summer)";
        case EventKind::Autumn:
            return "Command7 (autumn)";
        case EventKind::Winter:
            return "Command8 (winter)";
        case EventKind::Type:
            return "type " + quoted(e.text) + " into Text1";
        case EventKind::StepUp:
            return "Command3 (up)";
        case EventKind::StepDown:
            return "Command4 (down)";
        case EventKind::RandomNumber:
            return "Command9 (random number)";
        case EventKind::SetProblem:
            return "Command1 (set problem)";
        case EventKind::PaletteMouseDown:
            return "MouseDown Picture2(" + std::to_string(e.index) + ")";
        case EventKind::PaletteClick:
            return "Click Picture2(" + std::to_string(e.index) + ")";
        case EventKind::CellClick:
            return "Click Picture1(" + std::to_string(e.index) + ")";
        case EventKind::Ticks:
            return std::to_string(e.index) + " tick(s) of Timer1";
        case EventKind::AnswerToggle:
            return "Command2 (answer)";
        case EventKind::HelpToggle:
            return "Command10 (help)";
    }
    return "unknown event";
}

inline int blankCells(const Controls& c) {
    int blanks = 0;
    for (const ColourBox& cell : c.Picture1) {
        blanks += cell.backColour == BlankColour ? 1 : 0;
    }
    return blanks;
}

// What a player who peeks at the answers does for the `nth` blank cell (counted on round the board): read the
// colour of the cell's answer chip; unless the selected-colour window already holds it, press and release
// the palette box that does, first loading a season that has it when the palette in force has not (the
// season changed after the set); then click the cell. Empty when no cell is blank.
inline std::vector<Event> rightPlacement(const Game& game, int nth) {
    const Controls& c = game.controls;
    const int blanks = blankCells(c);
    if (blanks == 0) {
        return {};
    }
    int skip = nth % blanks;
    int cell = 0;
    for (; cell < CellCount; ++cell) {
        if (c.Picture1[static_cast<std::size_t>(cell)].backColour == BlankColour && skip-- == 0) {
            break;
        }
    }
    std::vector<Event> events;
    const Colour answer = c.Picture3[static_cast<std::size_t>(cell)].backColour;
    if (c.Picture2[SelectedColourWindow].backColour != answer) {
        Palette palette{};
        for (std::size_t box = 0; box < PaletteSize; ++box) {
            palette[box] = c.Picture2[box].backColour;
        }
        for (int season = 0; std::find(palette.begin(), palette.end(), answer) == palette.end() && season < 4;
             ++season) {
            palette = SeasonPalettes[static_cast<std::size_t>(season)];
            events.push_back(event(static_cast<EventKind>(static_cast<int>(EventKind::Spring) + season)));
        }
        const auto box =
            static_cast<int>(std::find(palette.begin(), palette.end(), answer) - palette.begin());
        if (box == static_cast<int>(PaletteSize)) {
            events.clear();  // no season holds it: the chips were coloured before any set
        } else {
            events.push_back(event(EventKind::PaletteMouseDown, box));
            events.push_back(event(EventKind::PaletteClick, box));
        }
    }
    events.push_back(event(EventKind::CellClick, cell));
    return events;
}

}  // namespace ayatile::soak
