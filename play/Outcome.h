#pragma once

#include <cstdint>
#include <string>

#include "play/Game.h"

// What one event told the player beyond the board itself: a miss and the count it brought, and the status
// line shown afresh. A sighted player sees the count and the line change and hears the beep; the window
// tells a player with a screen reader the same in words.
namespace ayatile {

// The few fields of a game that an outcome is read from, as they stood before the event.
struct OutcomeMarks {
    std::int16_t MissCount = 0;
    unsigned beeps = 0;
    std::string Label3;

    friend bool operator==(const OutcomeMarks&, const OutcomeMarks&) = default;
};

OutcomeMarks outcomeMarksOf(const Game& game);

struct Outcome {
    bool missed = false;  // the event counted a miss; the game's MissCount is the new count
    // The status line has something to say: it changed, or the event showed it again with a beep of its
    // own (on a full board every click repeats the completion message; every set of a number out of range
    // repeats its message), though the text stays the same.
    bool statusShown = false;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// `beepShowsStatus`: each beep of the event that is not a miss's own comes with the status line shown
// afresh, as for a click on a cell and for the set button.
Outcome outcomeOf(const OutcomeMarks& before, const Game& after, bool beepShowsStatus);

}  // namespace ayatile
