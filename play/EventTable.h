#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "palette/SeasonPalettes.h"
#include "play/ControlNames.h"
#include "play/Events.h"

// Every event the window answers, listed by the control that raises it. The window wires its widgets from
// these lists, and the random player, the fuzzers and the end-to-end harness draw their events from them,
// so an event added here is wired and exercised everywhere at once.
namespace ayatile {

using ButtonHandler = void (*)(Game&);
using BoxHandler = void (*)(Game&, int index);

// The number an event goes by wherever events are recorded (the fuzzers' stored inputs name events by it),
// so that it never changes once given: a button's click goes by the button's number, every other event by
// the number its entry below gives it, from FirstBoxEventId on. 0 names no event.
using EventId = std::uint8_t;
inline constexpr EventId NoEvent = 0;
inline constexpr EventId FirstBoxEventId = 32;  // above the number of every button
inline constexpr EventId EventIdsAtMost = 48;   // the numbers below this one; above it, the harnesses' own

// A button's Click.
struct ButtonEvent {
    ControlId control;  // Command(1)
    ButtonHandler click;

    constexpr EventId id() const { return static_cast<EventId>(control.index); }
};

// The buttons that are not a season's. Each season's button, and the click that loads its colours, come
// from its row of Seasons.
// clang-format off
inline constexpr std::array PlainButtonEvents{
    ButtonEvent{Command(1),  Command1_Click},   // 問題セット
    ButtonEvent{Command(2),  Command2_Click},   // 解答を見る
    ButtonEvent{Command(3),  Command3_Click},   // ▲
    ButtonEvent{Command(4),  Command4_Click},   // ▼
    ButtonEvent{Command(9),  Command9_Click},   // 乱数で問題を選ぶ
    ButtonEvent{Command(10), Command10_Click},  // 遊び方
};
// clang-format on

// The click on a season's button: its colours into the palette row.
template <Season S>
void seasonButtonClick(Game& game) {
    LoadSeason(game, S);
}

template <std::size_t... S>
constexpr std::array<ButtonEvent, sizeof...(S)> seasonButtonEvents(std::index_sequence<S...> /*seasons*/) {
    return {ButtonEvent{Command(Seasons[S].button), seasonButtonClick<static_cast<Season>(S)>}...};
}

constexpr std::array<ButtonEvent, PlainButtonEvents.size() + SeasonCount> buttonEvents() {
    std::array<ButtonEvent, PlainButtonEvents.size() + SeasonCount> all{};
    const auto seasons = seasonButtonEvents(std::make_index_sequence<SeasonCount>{});
    std::size_t n = 0;
    for (const ButtonEvent& e : PlainButtonEvents) {
        all[n++] = e;
    }
    for (const ButtonEvent& e : seasons) {
        all[n++] = e;
    }
    // In the order of the buttons' numbers.
    std::sort(all.begin(), all.end(),
              [](const ButtonEvent& a, const ButtonEvent& b) { return a.control.index < b.control.index; });
    return all;
}

inline constexpr std::array ButtonEvents = buttonEvents();

// The button that loads `season`.
constexpr const ButtonEvent& seasonButton(Season season) {
    for (const ButtonEvent& e : ButtonEvents) {
        if (e.control == Command(factsOf(season).button)) {
            return e;
        }
    }
    return ButtonEvents.front();  // not reached: every season's button is listed above
}

// The events of a row or grid of picture boxes, each given the index of the member that raised it. A null
// handler: that event of the array is not answered.
struct BoxEvents {
    ControlArray control;  // ControlArray::Picture1
    int count;             // members 0 to count - 1
    BoxHandler mouseDown;
    BoxHandler click;
    EventId mouseDownId = NoEvent;
    EventId clickId = NoEvent;
};

inline constexpr int PaletteRowCount = static_cast<int>(std::tuple_size_v<decltype(Controls::Picture2)>);

// clang-format off
inline constexpr std::array PictureBoxEvents{
    //        control                 members          MouseDown           Click           ids: MouseDown, Click
    BoxEvents{ControlArray::Picture1, CellCount,       nullptr,            Picture1_Click, NoEvent, 32},  // the cells
    BoxEvents{ControlArray::Picture2, PaletteRowCount, Picture2_MouseDown, Picture2_Click, 33,      34},  // palette
};
// clang-format on

// The text boxes the player may type into, with the field of the model each one shows. Typing answers no
// event; it only changes the text the rules read back later.
struct TextBoxField {
    ControlId control;  // Text(1)
    std::string Controls::*text;
    EventId id;  // the player's typing into it
};

inline constexpr std::array TextBoxFields{
    TextBoxField{Text(1), &Controls::Text1, 35},
    TextBoxField{Text(2), &Controls::Text2, 36},
    TextBoxField{Text(3), &Controls::Text3, 37},
};

// What the player typed into a text box, as the box now holds it; the window and the test scripts both
// come through here.
inline void typeInto(Game& game, const TextBoxField& box, std::string text) {
    game.controls.*box.text = std::move(text);
}

// Every event's number, in the order of the lists above; NoEvent stands for an event an array does not
// answer. (Numbers rather than handlers, so that the lists are checked while they are compiled also under
// the sanitizers, which keep function addresses from being compared there; that each handler has its
// number and each number its handler is checked by the play tests.)
inline constexpr std::size_t EventIdSlots =
    ButtonEvents.size() + 2 * PictureBoxEvents.size() + TextBoxFields.size();

constexpr std::array<EventId, EventIdSlots> everyEventId() {
    std::array<EventId, EventIdSlots> ids{};
    std::size_t n = 0;
    for (const ButtonEvent& e : ButtonEvents) {
        ids[n++] = e.id();
    }
    for (const BoxEvents& e : PictureBoxEvents) {
        ids[n++] = e.mouseDownId;
        ids[n++] = e.clickId;
    }
    for (const TextBoxField& e : TextBoxFields) {
        ids[n++] = e.id;
    }
    return ids;
}

inline constexpr std::array<EventId, EventIdSlots> EveryEventId = everyEventId();

// Each answered event has a number of its own, in the range its kind takes: the buttons' below
// FirstBoxEventId, the others from there to EventIdsAtMost.
constexpr bool eventIdsWellFormed() {
    for (const ButtonEvent& e : ButtonEvents) {
        if (e.control.array != ControlArray::Command || e.id() == NoEvent || e.id() >= FirstBoxEventId) {
            return false;
        }
    }
    for (const BoxEvents& e : PictureBoxEvents) {
        for (const EventId id : {e.mouseDownId, e.clickId}) {
            if (id != NoEvent && (id < FirstBoxEventId || id >= EventIdsAtMost)) {
                return false;
            }
        }
    }
    for (const TextBoxField& e : TextBoxFields) {
        if (e.id < FirstBoxEventId || e.id >= EventIdsAtMost) {
            return false;
        }
    }
    for (std::size_t a = 0; a < EveryEventId.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            if (EveryEventId[a] != NoEvent && EveryEventId[a] == EveryEventId[b]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(eventIdsWellFormed(), "every event has a number of its own, in the range of its kind");

}  // namespace ayatile
