#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "play/EventTable.h"
#include "play/Events.h"

// The events of the window written down as data, so that a random player or a fuzzer can drive the rules
// one event at a time and a failure can be printed event by event. Every event but the clock's tick comes
// from the window's own event table, named by the control that raises it.
namespace ayatile::soak {

// The events of a picture box array, by the name the window's code gives them.
struct BoxEventName {
    std::string_view name;  // "MouseDown"
    BoxHandler BoxEvents::*handler;
    EventId BoxEvents::*id;
};

inline constexpr std::array BoxEventNames{
    BoxEventName{"MouseDown", &BoxEvents::mouseDown, &BoxEvents::mouseDownId},
    BoxEventName{"Click", &BoxEvents::click, &BoxEvents::clickId},
};

// True when the window answers event `which` of the picture box array `boxes` and the array has a member
// to raise it.
inline bool answered(std::size_t boxes, std::size_t which) {
    const BoxEvents& array = PictureBoxEvents.at(boxes);
    return array.count > 0 && array.*BoxEventNames.at(which).handler != nullptr;
}

// The clock's tick is no control's event; recorded inputs name it by this number, beyond the table's.
inline constexpr EventId TicksId = EventIdsAtMost;

enum class Source : std::uint8_t {
    Button,  // a click on ButtonEvents[control]
    Box,     // event BoxEventNames[boxEvent] of member `index` of PictureBoxEvents[control]
    Typing,  // the player replaces the text of TextBoxFields[control] with `text`
    Ticks,   // `index` ticks of Timer1, each delivered only while the timer runs
};

struct Event {
    Source source = Source::Ticks;
    std::uint8_t control = 0;
    std::uint8_t boxEvent = 0;
    int index = 1;
    std::string text;

    std::string controlName() const {
        switch (source) {
            case Source::Button:
                return nameOf(ButtonEvents.at(control).control);
            case Source::Box:
                return std::string(arrayNameOf(PictureBoxEvents.at(control).control));
            case Source::Typing:
                return nameOf(TextBoxFields.at(control).control);
            case Source::Ticks:
                break;
        }
        return "Timer1";
    }
    std::string_view boxEventName() const { return BoxEventNames.at(boxEvent).name; }
    BoxHandler boxHandler() const { return PictureBoxEvents.at(control).*BoxEventNames.at(boxEvent).handler; }

    // The number the event goes by in the event table (the clock's tick: TicksId).
    EventId id() const {
        switch (source) {
            case Source::Button:
                return ButtonEvents.at(control).id();
            case Source::Box:
                return PictureBoxEvents.at(control).*BoxEventNames.at(boxEvent).id;
            case Source::Typing:
                return TextBoxFields.at(control).id;
            case Source::Ticks:
                break;
        }
        return TicksId;
    }

    // True for a click on `button`.
    bool isClickOn(ControlId button) const {
        return source == Source::Button && ButtonEvents.at(control).control == button;
    }
    // True for event `which` (of BoxEventNames) of the picture box array `boxes`.
    bool isBoxEvent(ControlArray boxes, std::uint8_t which) const {
        return source == Source::Box && PictureBoxEvents.at(control).control == boxes && boxEvent == which;
    }
};

// The entry of `table` for control `id` (a ControlId, or a ControlArray for the picture box lists). Used in
// constant expressions, a control that is not in the table stops the build; at run time it throws.
template <typename Table, typename Id>
constexpr std::uint8_t entryOf(const Table& table, Id id) {
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].control == id) {
            return static_cast<std::uint8_t>(k);
        }
    }
    throw std::invalid_argument("no such control answers events");
}

constexpr std::uint8_t boxEventNamed(std::string_view which) {
    for (std::size_t k = 0; k < BoxEventNames.size(); ++k) {
        if (BoxEventNames[k].name == which) {
            return static_cast<std::uint8_t>(k);
        }
    }
    throw std::invalid_argument("picture boxes raise no event of that name");
}

inline Event clickOn(std::uint8_t button) {
    return Event{Source::Button, button, 0, 0, {}};
}
inline Event clickOn(ControlId button) {
    return clickOn(entryOf(ButtonEvents, button));
}
// A click on the button called `name` ("Command1"); throws for a name that no button goes by.
inline Event clickOn(std::string_view name) {
    for (const ButtonEvent& button : ButtonEvents) {
        if (nameOf(button.control) == name) {
            return clickOn(button.control);
        }
    }
    throw std::invalid_argument("no button of that name answers a click");
}
inline Event clickOn(const char* name) {
    return clickOn(std::string_view(name));
}

inline Event boxEvent(std::uint8_t boxes, std::uint8_t which, int index) {
    return Event{Source::Box, boxes, which, index, {}};
}

inline Event typing(std::uint8_t box, std::string text) {
    return Event{Source::Typing, box, 0, 0, std::move(text)};
}
// Typing into the problem number box.
inline Event typing(std::string text) {
    return typing(entryOf(TextBoxFields, Text(1)), std::move(text));
}

inline Event ticks(int count) {
    return Event{Source::Ticks, 0, 0, count, {}};
}

// The controls the rules give a meaning to, as the checks and the players name them.
inline constexpr std::uint8_t SetButton = entryOf(ButtonEvents, Command(1));
inline constexpr std::uint8_t CellBoxes = entryOf(PictureBoxEvents, ControlArray::Picture1);
inline constexpr std::uint8_t PaletteBoxes = entryOf(PictureBoxEvents, ControlArray::Picture2);
inline constexpr std::uint8_t MouseDown = boxEventNamed("MouseDown");
inline constexpr std::uint8_t Click = boxEventNamed("Click");

// The event the table numbers `id`, with the member or the text it is given; none for a number that names
// no event of the table.
inline std::optional<Event> eventNumbered(EventId id, int index, std::string text) {
    for (std::size_t b = 0; b < ButtonEvents.size(); ++b) {
        if (id != NoEvent && ButtonEvents[b].id() == id) {
            return clickOn(static_cast<std::uint8_t>(b));
        }
    }
    for (std::size_t boxes = 0; boxes < PictureBoxEvents.size(); ++boxes) {
        for (std::size_t which = 0; which < BoxEventNames.size(); ++which) {
            if (id != NoEvent && answered(boxes, which) &&
                PictureBoxEvents[boxes].*BoxEventNames[which].id == id) {
                return boxEvent(static_cast<std::uint8_t>(boxes), static_cast<std::uint8_t>(which), index);
            }
        }
    }
    for (std::size_t box = 0; box < TextBoxFields.size(); ++box) {
        if (id != NoEvent && TextBoxFields[box].id == id) {
            return typing(static_cast<std::uint8_t>(box), std::move(text));
        }
    }
    if (id == TicksId) {
        return ticks(index);
    }
    return std::nullopt;
}

inline Event cellClick(int cell) {
    return boxEvent(CellBoxes, Click, cell);
}
inline Event paletteMouseDown(int box) {
    return boxEvent(PaletteBoxes, MouseDown, box);
}
inline Event paletteClick(int box) {
    return boxEvent(PaletteBoxes, Click, box);
}

// Answers `e` as the window would: the one handler of the event, run to its end.
inline void apply(Game& game, const Event& e) {
    switch (e.source) {
        case Source::Button:
            ButtonEvents.at(e.control).click(game);
            break;
        case Source::Box:
            if (const BoxHandler handler = e.boxHandler(); handler != nullptr) {
                handler(game, e.index);
            }
            break;
        case Source::Typing:
            typeInto(game, TextBoxFields.at(e.control), e.text);
            break;
        case Source::Ticks:
            // A stopped timer delivers nothing.
            for (int i = 0; i < e.index && game.controls.Timer1.running(); ++i) {
                Timer1_Timer(game);
            }
            break;
    }
}

// Text between double quotes as a C literal would hold it: well-formed UTF-8 as it is, so that Japanese
// reads as Japanese, and every other byte below a blank or above ASCII as a \x escape.
inline std::string quotedText(std::string_view text) {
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
    const std::string control = e.controlName();
    switch (e.source) {
        case Source::Button:
            return "Click " + control;
        case Source::Box:
            return std::string(e.boxEventName()) + " " + control + "(" + std::to_string(e.index) + ")";
        case Source::Typing:
            return "type " + quotedText(e.text) + " into " + control;
        case Source::Ticks:
            break;
    }
    return std::to_string(e.index) + " tick(s) of " + control;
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
        for (std::size_t s = 0;
             std::find(palette.begin(), palette.end(), answer) == palette.end() && s < SeasonCount; ++s) {
            palette = Seasons[s].palette;
            events.push_back(clickOn(seasonButton(Seasons[s].season).control));
        }
        const auto box =
            static_cast<int>(std::find(palette.begin(), palette.end(), answer) - palette.begin());
        if (box == static_cast<int>(PaletteSize)) {
            events.clear();  // no season holds it: the chips were coloured before any set
        } else {
            events.push_back(paletteMouseDown(box));
            events.push_back(paletteClick(box));
        }
    }
    events.push_back(cellClick(cell));
    return events;
}

}  // namespace ayatile::soak
