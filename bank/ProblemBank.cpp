/*
 * Decodes the built-in digit strings into numeric records, moving from their zero-based index to
 * the tables' one-based slots.
 */
#include "bank/ProblemBank.h"

#include "bank/ProblemBankContent.h"

namespace ayatile {
namespace {

// The extra char is the string's terminating null, which the loop leaves unread.
Record RecordFromDigits(const char (&digits)[CellCount + 1]) {
    Record record{};
    for (int k = 0; k < CellCount; ++k) {
        record[k] = static_cast<std::int16_t>(digits[k] - '0');
    }
    return record;
}

}  // namespace

void FillProblemBank(ProblemBank& bank) {
    for (int n = 1; n <= ProblemCount; ++n) {
        bank.GivenTable[n] = RecordFromDigits(ProblemGivens[n - 1]);
    }
    for (int n = 1; n <= ProblemCount; ++n) {
        bank.AnswerTable[n] = RecordFromDigits(ProblemAnswers[n - 1]);
    }
}

}  // namespace ayatile
