#pragma once

#include <ostream>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

// Table cases are named after their rows, so that a case keeps its name when rows come and go and no name
// holds the raw bytes of the text it reads. Every row type has a `const char* name`. A test file brings both
// into the namespace of its rows (`using rows::PrintTo;`), where the test framework looks for a printer.
namespace ayatile::rows {

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// A failing case shows its row's name rather than the bytes of the row.
template <typename Row>
requires std::is_same_v<decltype(Row::name), const char*>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace ayatile::rows
