#include "play/Outcome.h"

namespace ayatile {

OutcomeMarks outcomeMarksOf(const Game& game) {
    return {game.MissCount, game.beeps, game.controls.Label3};
}

Outcome outcomeOf(const OutcomeMarks& before, const Game& after, bool onBoard) {
    Outcome outcome;
    // A set starts the count again at 0: only a rise is a miss.
    outcome.missed = after.MissCount > before.MissCount;
    // A click on a cell beeps for a miss and for a completion only: a beep beyond the miss's own is the
    // completion shown again.
    const unsigned beeps = after.beeps - before.beeps;
    const bool completed = onBoard && beeps > (outcome.missed ? 1U : 0U);
    outcome.statusShown =
        !after.controls.Label3.empty() && (after.controls.Label3 != before.Label3 || completed);
    return outcome;
}

}  // namespace ayatile
