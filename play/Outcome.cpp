#include "play/Outcome.h"

namespace ayatile {

OutcomeMarks outcomeMarksOf(const Game& game) {
    return {game.MissCount, game.beeps, game.controls.Label3};
}

Outcome outcomeOf(const OutcomeMarks& before, const Game& after, bool beepShowsStatus) {
    Outcome outcome;
    // A set starts the count again at 0: only a rise is a miss.
    outcome.missed = after.MissCount > before.MissCount;
    const unsigned beeps = after.beeps - before.beeps;
    const bool shownAgain = beepShowsStatus && beeps > (outcome.missed ? 1U : 0U);
    outcome.statusShown =
        !after.controls.Label3.empty() && (after.controls.Label3 != before.Label3 || shownAgain);
    return outcome;
}

}  // namespace ayatile
