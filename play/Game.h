#pragma once

#include <cstdint>
#include <string>

#include "bank/ProblemBank.h"
#include "play/Controls.h"
#include "play/RandomPick.h"

namespace ayatile {

inline constexpr std::int16_t MissLimit = 10;

// The whole state of one window: its controls and the window-level variables behind them.
struct Game {
    Controls controls = initialControls();

    std::int16_t SelectedPaletteIndex = 0;
    std::int16_t MissCount = 0;
    std::int16_t BlankCount = 0;
    std::int16_t ElapsedSeconds = 0;
    std::string TimeText;
    ProblemBank Bank;
    RandomPick random;

    // System beeps sounded so far; the window sounds one for each new count.
    unsigned beeps = 0;
};

}  // namespace ayatile
