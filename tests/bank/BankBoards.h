#pragma once

#include <string>
#include <string_view>

#include "bank/ProblemBank.h"
#include "tools/Board.h"

namespace ayatile::tools::testing {

inline constexpr std::string_view Problem1Givens =
    "750000060600000000000080920000008000200060403000003702060090004300710005079000000";
inline constexpr std::string_view Problem1Answer =
    "758429361692137548431685927543278619287961453916543782865392174324716895179854236";
inline constexpr std::string_view Problem85Givens =
    "070000004000000008060705100304008061098004000000501000900080052001020800000000000";

// Board from 81 digits or dots; blanks and line breaks between them are ignored so boards can be laid out
// as nine rows.
inline Board Parse(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c != ' ' && c != '\n') {
            digits += c;
        }
    }
    return *BoardFromText(digits);
}

// Problem 1's answer with the cells of one rectangle emptied whose two colours can trade places: rows 0 and
// 6, columns 4 and 5 hold 2 9 / 9 2, so both ways round complete the board.
inline Board TwoSolutions() {
    Board board = Parse(Problem1Answer);
    for (const int cell : {4, 5, 58, 59}) {
        board[cell] = 0;
    }
    return board;
}

// The built-in bank as the game fills it.
inline ProblemBank FilledBank() {
    ProblemBank bank;
    FillProblemBank(bank);
    return bank;
}

}  // namespace ayatile::tools::testing
