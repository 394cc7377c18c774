#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

// Table cases are named after their rows, so that a case keeps its name when rows come and go and no name
// holds the raw bytes of the text it reads. Every row type has a `const char* name`. A test file brings both
// into the namespace of its rows (`using rows::PrintTo;`), where the test framework looks for a printer, and
// passes `rows::rowName` to INSTANTIATE_TEST_SUITE_P.
namespace ayatile::rows {

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.name;
    // A test's name holds letters, digits and underscores only: "swappable rectangle, limit 1" becomes
    // "swappable_rectangle__limit_1".
    for (char& ch : name) {
        if (std::isalnum(static_cast<unsigned char>(ch)) == 0) {
            ch = '_';
        }
    }
    return name;
}

// A failing case shows its row's name rather than the bytes of the row.
template <typename Row>
requires std::is_same_v<decltype(Row::name), const char*>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace ayatile::rows
