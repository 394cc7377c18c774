#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/NumberText.h"

namespace ayatile {
namespace {

struct ReadCase {
    const char* text;
    std::optional<double> number;
};

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, AcceptsDecimalTextInAsciiOrFullWidthForms) {
    EXPECT_EQ(readNumber(GetParam().text), GetParam().number) << "text: \"" << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    ::testing::Values(ReadCase{"1", 1.0}, ReadCase{"37", 37.0}, ReadCase{"-4", -4.0}, ReadCase{"+3", 3.0},
                      ReadCase{"2.5", 2.5}, ReadCase{".5", 0.5}, ReadCase{"5.", 5.0}, ReadCase{" 12 ", 12.0},
                      ReadCase{"\u3000"
                               "12"
                               "\u3000",
                               12.0},
                      ReadCase{"１２", 12.0}, ReadCase{"－５", -5.0}, ReadCase{"２．５", 2.5},
                      ReadCase{"＋７", 7.0}, ReadCase{"1e2", 100.0},
                      // Not numbers: the readers give nothing for these.
                      ReadCase{"", std::nullopt}, ReadCase{"   ", std::nullopt},
                      ReadCase{"abc", std::nullopt}, ReadCase{"12a", std::nullopt},
                      ReadCase{"1 2", std::nullopt}, ReadCase{"--5", std::nullopt},
                      ReadCase{"+-5", std::nullopt}, ReadCase{"-", std::nullopt}, ReadCase{".", std::nullopt},
                      ReadCase{"inf", std::nullopt}, ReadCase{"-nan", std::nullopt},
                      ReadCase{"0x10", std::nullopt}, ReadCase{"1e400", std::nullopt},
                      ReadCase{"三", std::nullopt}, ReadCase{"\xEF\xBC", std::nullopt},
                      ReadCase{"\xFF", std::nullopt}));

struct ProblemCase {
    const char* text;
    std::optional<int> problem;
};

class ProblemNumber : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemNumber, RoundsToEvenAndKeepsToOneThroughOneHundred) {
    EXPECT_EQ(problemNumberOf(GetParam().text), GetParam().problem) << "text: \"" << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProblemNumber,
    ::testing::Values(ProblemCase{"1", 1}, ProblemCase{"100", 100}, ProblemCase{"2.5", 2},
                      ProblemCase{"3.5", 4}, ProblemCase{"1.5", 2}, ProblemCase{"0.6", 1},
                      ProblemCase{"100.5", 100}, ProblemCase{"３７", 37}, ProblemCase{"0", std::nullopt},
                      ProblemCase{"0.5", std::nullopt}, ProblemCase{"101", std::nullopt},
                      ProblemCase{"100.6", std::nullopt}, ProblemCase{"-5", std::nullopt},
                      ProblemCase{"40000", std::nullopt}, ProblemCase{"1e300", std::nullopt},
                      ProblemCase{"", std::nullopt}, ProblemCase{"x", std::nullopt}));

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    EXPECT_EQ(numberText(1.0), "1");
    EXPECT_EQ(numberText(100.0), "100");
    EXPECT_EQ(numberText(-4.0), "-4");
    EXPECT_EQ(numberText(0.5), "0.5");
    EXPECT_EQ(numberText(98.5), "98.5");
    for (const double x : {0.1 + 0.2, 1e21, -3.25e-7, 123456.789}) {
        EXPECT_EQ(readNumber(numberText(x)), x);
    }
}

}  // namespace
}  // namespace ayatile
