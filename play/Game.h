#pragma once

#include <array>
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

    // Which cells the last set painted with a given colour. A coloured cell that is not given was placed
    // by the player; the window names the two apart for screen readers.
    std::array<bool, CellCount> Given{};

    // System beeps sounded so far; the window sounds one for each new count.
    unsigned beeps = 0;

    friend bool operator==(const Game&, const Game&) = default;
};

}  // namespace ayatile
