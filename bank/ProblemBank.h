#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace ayatile {

inline constexpr int ProblemCount = 100;
inline constexpr int CellCount = 81;

// One value per cell in cell order (index = row * 9 + column). In a given record 0 marks a blank cell and
// 1 to 9 a given colour value; in an answer record every value is 1 to 9.
using Record = std::array<std::int16_t, CellCount>;

// Slots 0 to 100; slot n holds problem n. Slot 0 belongs to no problem and is never filled.
using RecordTable = std::array<std::optional<Record>, ProblemCount + 1>;

struct ProblemBank {
    RecordTable GivenTable;
    RecordTable AnswerTable;

    friend bool operator==(const ProblemBank&, const ProblemBank&) = default;
};

// Writes the built-in given records of problems 1 to 100, in ascending order, then their answer records.
// Every fill leaves the same content, whatever the bank held before.
void FillProblemBank(ProblemBank& bank);

}  // namespace ayatile
