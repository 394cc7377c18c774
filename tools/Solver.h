#pragma once

#include "tools/Board.h"

namespace ayatile::tools {

// Counts the completions of `puzzle` (each row, column and block holding 1 to 9 once), stopping as soon as
// `limit` are found. The first completion found is written to `solution` when it is given. A puzzle whose
// givens already clash has none.
int CountSolutions(const Board& puzzle, int limit = 2, Board* solution = nullptr);

}  // namespace ayatile::tools
