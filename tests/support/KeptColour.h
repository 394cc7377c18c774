#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "bank/ProblemBank.h"

namespace ayatile::testing {

// A cell that problem `first` leaves blank and problem `second` gives, with the colour value of the first's
// answer there. A colour the player places in that cell under the first problem stays when the second is
// set in the same season: only whether the cell is given changes.
struct KeptColour {
    int first;
    int second;
    int cell;
    std::int16_t value;  // 1 to 9: the palette box value - 1 holds it
};

// The first such pair of the built-in problems, by the first problem's number and then the second's.
inline std::optional<KeptColour> keptColourAcrossASet() {
    ProblemBank bank;
    FillProblemBank(bank);
    for (int first = 1; first <= ProblemCount; ++first) {
        const Record& blanks = *bank.GivenTable[static_cast<std::size_t>(first)];
        const Record& answers = *bank.AnswerTable[static_cast<std::size_t>(first)];
        for (int second = 1; second <= ProblemCount; ++second) {
            const Record& givens = *bank.GivenTable[static_cast<std::size_t>(second)];
            for (std::size_t k = 0; k < CellCount && second != first; ++k) {
                if (blanks[k] == 0 && givens[k] == answers[k]) {
                    return KeptColour{first, second, static_cast<int>(k), answers[k]};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace ayatile::testing
