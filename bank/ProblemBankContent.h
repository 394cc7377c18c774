#pragma once

#include "bank/ProblemBank.h"

namespace ayatile {

// Problem n at index n - 1: its 81 values as digits in cell order, '0' for a blank cell. The definitions are
// generated (ProblemBankContent.cpp).
extern const char ProblemGivens[ProblemCount][CellCount + 1];
extern const char ProblemAnswers[ProblemCount][CellCount + 1];

}  // namespace ayatile
