#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include <unicode/uset.h>
#include <unicode/utf8.h>
#include <unicode/utypes.h>

#include "play/NumberText.h"
#include "tests/support/RowNames.h"

namespace ayatile {
namespace {

using rows::PrintTo;  // NOLINT(misc-unused-using-decls): the test framework finds it by argument lookup
using rows::rowName;

// A text and the number it must give; std::nullopt means that the text is refused, which is
// different from reading it as zero.
struct ReadCase {
    const char* name;
    const char* text;
    std::optional<double> number;
};

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, AcceptsDecimalTextInAsciiOrFullWidthForms) {
    EXPECT_EQ(readNumber(GetParam().text), GetParam().number) << "text: \"" << GetParam().text << '"';
}

// Some refused rows are forms that the C library's strtod would take: inf, nan and the hexadecimal
// 0x10. The cut_utf8 row holds the first two bytes of a three-byte character, the same two that
// begin the full-width digits, so a reader must not look past the end of the text for the third.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    ::testing::Values(
        ReadCase{"one", "1", 1.0}, ReadCase{"whole_37", "37", 37.0}, ReadCase{"minus_4", "-4", -4.0},
        ReadCase{"plus_3", "+3", 3.0}, ReadCase{"fraction_2_5", "2.5", 2.5},
        ReadCase{"point_first", ".5", 0.5}, ReadCase{"point_last", "5.", 5.0},
        ReadCase{"spaces_around", " 12 ", 12.0},
        ReadCase{"wide_spaces_around",
                 "\u3000"
                 "12"
                 "\u3000",
                 12.0},
        ReadCase{"full_width_12", "１２", 12.0}, ReadCase{"full_width_minus_5", "－５", -5.0},
        ReadCase{"full_width_point", "２．５", 2.5}, ReadCase{"full_width_plus_7", "＋７", 7.0},
        ReadCase{"exponent", "1e2", 100.0},
        // Not numbers: the readers give nothing for these.
        ReadCase{"empty", "", std::nullopt}, ReadCase{"blanks_only", "   ", std::nullopt},
        ReadCase{"letters", "abc", std::nullopt}, ReadCase{"digits_then_letter", "12a", std::nullopt},
        ReadCase{"inner_blank", "1 2", std::nullopt}, ReadCase{"double_minus", "--5", std::nullopt},
        ReadCase{"plus_minus", "+-5", std::nullopt}, ReadCase{"minus_alone", "-", std::nullopt},
        ReadCase{"point_alone", ".", std::nullopt}, ReadCase{"inf", "inf", std::nullopt},
        ReadCase{"nan", "-nan", std::nullopt}, ReadCase{"hex", "0x10", std::nullopt},
        ReadCase{"overflow", "1e400", std::nullopt}, ReadCase{"kanji", "三", std::nullopt},
        ReadCase{"cut_utf8", "\xEF\xBC", std::nullopt}, ReadCase{"invalid_byte", "\xFF", std::nullopt}),
    rowName<ReadCase>);

// Pasted text brings line breaks and invisible characters along; none of them shows in the box.
INSTANTIATE_TEST_SUITE_P(
    Pasted, ReadNumber,
    ::testing::Values(ReadCase{"line_break_after", "5\n", 5.0}, ReadCase{"crlf_after", "7\r\n", 7.0},
                      ReadCase{"no_break_space_before",
                               "\u00a0"
                               "5",
                               5.0},
                      ReadCase{"zero_width_space_after", "5\u200b", 5.0},
                      ReadCase{"rtl_marks_around", "\u200f5\u200f", 5.0},
                      ReadCase{"byte_order_mark_before",
                               "\ufeff"
                               "42",
                               42.0},
                      ReadCase{"isolates_around_fraction", "\u2066\u200e-3.5\u2069", -3.5},
                      ReadCase{"full_width_in_joiners", "\u200d３７\u200c", 37.0},
                      ReadCase{"every_kind_mixed",
                               "\r\n\t\v\f\u0085\u3000 \u2007\u202f\u205f\u1680\u2028"
                               "12"
                               "\u2029\u202a\u202e\u2060\u2067\u2068\ufeff\u00a0\n",
                               12.0},
                      // Beyond the blanks: a direction mark around a full-width number, the soft
                      // hyphen, invisible operators, emoji presentation selectors, a language tag, the
                      // grapheme joiner, the Hangul fillers.
                      ReadCase{"arabic_letter_marks_around_full_width", "\u061c７\u061c", 7.0},
                      ReadCase{"soft_hyphen_after", "7\u00ad", 7.0},
                      ReadCase{"invisible_operators_around",
                               "\u2061\u2062"
                               "7"
                               "\u2063\u2064",
                               7.0},
                      ReadCase{"emoji_selectors_after", "7\ufe0f\ufe0e", 7.0},
                      ReadCase{"language_tag_before",
                               "\U000E0001\U000E006A\U000E0061\U000E007F"
                               "7",
                               7.0},
                      ReadCase{"grapheme_joiner_before",
                               "\u034f"
                               "7",
                               7.0},
                      ReadCase{"hangul_fillers_around",
                               "\u3164\u115f"
                               "7"
                               "\u1160\uffa0",
                               7.0},
                      ReadCase{"mongolian_selectors_after", "7\u180b\u180e\u180f", 7.0},
                      ReadCase{"ideographic_selector_after", "7\U000E0100", 7.0},
                      // Only around the number: between the digits the text stays no number.
                      ReadCase{"zero_width_space_inside",
                               "5\u200b"
                               "5",
                               std::nullopt},
                      ReadCase{"no_break_space_inside",
                               "1\u00a0"
                               "2",
                               std::nullopt},
                      ReadCase{"line_break_inside", "1\n2", std::nullopt},
                      ReadCase{"mark_after_sign",
                               "-\u200e"
                               "5",
                               std::nullopt},
                      ReadCase{"invisible_only", "\u200b\ufeff\n", std::nullopt},
                      // An overlong two-byte form of a space is no character at all.
                      ReadCase{"overlong_space_before",
                               "\xC0\xA0"
                               "5",
                               std::nullopt},
                      ReadCase{"visible_symbol_after", "5\u2022", std::nullopt},
                      // Visible characters, or ones that are no character at all, stay in the way.
                      ReadCase{"middle_dot_after", "5\u30fb", std::nullopt},
                      ReadCase{"replacement_character_before",
                               "\ufffd"
                               "5",
                               std::nullopt},
                      ReadCase{"private_use_after", "5\ue000", std::nullopt},
                      ReadCase{"tag_inside",
                               "5\U000E0020"
                               "5",
                               std::nullopt},
                      ReadCase{"encoded_surrogate_after", "5\xED\xA0\x80", std::nullopt},
                      ReadCase{"overlong_tag_after", "5\xF0\x80\x80\x80", std::nullopt},
                      ReadCase{"beyond_unicode_after", "5\xF4\x90\x80\x80", std::nullopt},
                      ReadCase{"cut_tag_after", "5\xF3\xA0\x80", std::nullopt}),
    rowName<ReadCase>);

// Every character that Unicode says does not show, listed by ICU's own set of the three properties, rather
// than by the reader's questions about one character at a time.
std::vector<UChar32> invisibleCharacters() {
    UErrorCode status = U_ZERO_ERROR;
    const std::u16string pattern = u"[[:Cf:][:Default_Ignorable_Code_Point:][:White_Space:]]";
    USet* set = uset_openPattern(pattern.data(), static_cast<std::int32_t>(pattern.size()), &status);
    std::vector<UChar32> characters;
    if (U_FAILURE(status)) {
        ADD_FAILURE() << "ICU cannot build the set of invisible characters: " << u_errorName(status);
        return characters;
    }
    for (std::int32_t range = 0; range < uset_getRangeCount(set); ++range) {
        UChar32 first = 0;
        UChar32 last = 0;
        uset_getItem(set, range, &first, &last, nullptr, 0, &status);
        for (UChar32 c = first; c <= last; ++c) {
            characters.push_back(c);
        }
    }
    uset_close(set);
    return characters;
}

std::string utf8Of(UChar32 c) {
    std::array<std::uint8_t, U8_MAX_LENGTH> bytes{};
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes.data(), length, c);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length)};
}

std::string codePointName(UChar32 c) {
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(c));
    return name.data();
}

// Each invisible character, before, after and on both sides of "7" and of the full-width "７", leaves the
// number readable; between two digits it still makes the text no number. The failures are gathered so
// that one run names every character that is read wrong.
TEST(ReadNumberAroundInvisibles, EveryCharacterUnicodeCallsInvisibleIsIgnoredAroundTheNumber) {
    const std::vector<UChar32> invisible = invisibleCharacters();
    ASSERT_FALSE(invisible.empty()) << "ICU lists no invisible character: nothing to check";
    for (const UChar32 named : {0x061C, 0x00AD, 0x034F, 0x3164, 0xFE0F, 0xE0001, 0x0020, 0x3000}) {
        EXPECT_TRUE(std::binary_search(invisible.begin(), invisible.end(), named)) << codePointName(named);
    }
    std::vector<std::string> misread;
    for (const UChar32 c : invisible) {
        const std::string mark = utf8Of(c);
        for (const std::string seven : {"7", "７"}) {
            const std::string before = mark + seven;
            const std::string around = before + mark;
            for (const std::string& text : {before, seven + mark, around}) {
                if (readNumber(text) != 7.0) {
                    misread.push_back(codePointName(c) + " around " + seven);
                }
            }
        }
        if (readNumber("7" + mark + "7").has_value()) {
            misread.push_back(codePointName(c) + " between digits");
        }
    }
    EXPECT_TRUE(misread.empty()) << misread.size() << " misread, first: " << misread.front();
}

// A paste is read whole, however much it brought around the number.
TEST(ReadNumberOfAnyLength, LongPaddingAroundTheNumberIsReadWhole) {
    std::string padding;
    for (int i = 0; i < 20000; ++i) {
        padding += i % 2 == 0 ? "\u3000\r\n" : "\u200b\U000E0020";
    }
    ASSERT_GT(padding.size(), 100000U);
    EXPECT_EQ(readNumber(padding + "42" + padding), 42.0);
    EXPECT_EQ(problemNumberOf(padding + "４２" + padding), 42);
    EXPECT_EQ(readNumber(padding + "4" + padding + "2"), std::nullopt);
    EXPECT_EQ(readNumber(padding + padding), std::nullopt);
}

// As in ReadCase, but the result is a problem number, so a text that is a valid number can still
// give nothing.
struct ProblemCase {
    const char* name;
    const char* text;
    std::optional<int> problem;
};

class ProblemNumber : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemNumber, RoundsToEvenAndKeepsToOneThroughOneHundred) {
    EXPECT_EQ(problemNumberOf(GetParam().text), GetParam().problem) << "text: \"" << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProblemNumber,
    ::testing::Values(ProblemCase{"first", "1", 1}, ProblemCase{"last", "100", 100},
                      ProblemCase{"half_even_down", "2.5", 2}, ProblemCase{"half_even_up", "3.5", 4},
                      ProblemCase{"fraction_1_5", "1.5", 2}, ProblemCase{"just_above_half", "0.6", 1},
                      ProblemCase{"half_100", "100.5", 100}, ProblemCase{"full_width_37", "３７", 37},
                      ProblemCase{"zero", "0", std::nullopt}, ProblemCase{"half_below", "0.5", std::nullopt},
                      ProblemCase{"above", "101", std::nullopt},
                      ProblemCase{"just_above", "100.6", std::nullopt},
                      ProblemCase{"negative", "-5", std::nullopt},
                      ProblemCase{"int16_over", "40000", std::nullopt},
                      ProblemCase{"huge", "1e300", std::nullopt}, ProblemCase{"empty", "", std::nullopt},
                      ProblemCase{"letter", "x", std::nullopt},
                      // Pasted with what came around it.
                      ProblemCase{"line_break_after", "5\n", 5},
                      ProblemCase{"no_break_space_before",
                                  "\u00a0"
                                  "5",
                                  5},
                      ProblemCase{"zero_width_space_after", "5\u200b", 5},
                      ProblemCase{"rtl_marks_around", "\u200f5\u200f", 5},
                      ProblemCase{"arabic_letter_marks_around_full_width", "\u061c３７\u061c", 37},
                      ProblemCase{"zero_width_space_inside",
                                  "5\u200b"
                                  "5",
                                  std::nullopt}),
    rowName<ProblemCase>);

// A value and the exact text it must be written as. Values given as sums are computed in binary,
// so they carry the same rounding noise as a step in the box.
struct WriteCase {
    const char* name;
    double value;
    const char* text;
};

class NumberText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(NumberText, WritesWhatAPlayerWouldWrite) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

// In binary 1.2 - 1.0 is about 0.19999999999999996, which 15 digits round to 0.2. Rounding can
// carry through every digit: 99999999999999.984 becomes 100000000000000, with the zero after the
// point dropped. From 1e15 on this rounding must stop, or 1234567890123457 would lose its last
// digit and stepping it by one could show no change. Negative zero is written without its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberText,
    ::testing::Values(
        WriteCase{"one", 1.0, "1"}, WriteCase{"hundred", 100.0, "100"}, WriteCase{"minus_4", -4.0, "-4"},
        WriteCase{"half", 0.5, "0.5"}, WriteCase{"fraction_98_5", 98.5, "98.5"},
        WriteCase{"six_places", 123456.789, "123456.789"},
        // Binary noise of a step is not shown: at most 15 significant digits, no trailing zeros.
        WriteCase{"noise_0_2", 1.2 - 1.0, "0.2"}, WriteCase{"noise_3_1", 5.1 - 1.0 - 1.0, "3.1"},
        WriteCase{"noise_0_3", 0.1 + 0.2, "0.3"}, WriteCase{"noise_negative", -0.7 + 1.0 - 2.0, "-1.7"},
        WriteCase{"noise_tiny", 1.2345678901234566e-07, "1.23456789012346e-07"},
        WriteCase{"rounds_up_to_power", 99999999999999.984, "100000000000000"},
        // Exact values up to 15 digits keep their shortest text, exponent form included.
        WriteCase{"fifteen_digits", 123456789.012345, "123456789.012345"},
        WriteCase{"tiny_exact", -3.25e-7, "-3.25e-07"}, WriteCase{"smallest", 5e-324, "5e-324"},
        WriteCase{"exponent_20", 1e20, "1e+20"},
        // From 1e15 on every digit is the number's own.
        WriteCase{"sixteen_digit_whole", 1234567890123457.0, "1234567890123457"},
        WriteCase{"beyond_exact_wholes", 123456789012345680.0, "123456789012345680"},
        WriteCase{"fraction_above_1e15", 1000000000000000.5, "1000000000000000.5"},
        WriteCase{"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        WriteCase{"negative_zero", -0.0, "0"}, WriteCase{"zero", 0.0, "0"}),
    rowName<WriteCase>);

// Over doubles of every size, and over the numbers a player types, what is written reads back as a number
// within rounding to 15 digits, and writing what was read gives the same text again: a box never drifts when
// the same number is written over and over.
TEST(NumberTextRoundTrip, ReadsBackCloseAndRewritesTheSame) {
    // A fixed start makes each run visit the same values, so a failure can be repeated.
    std::uint64_t state = 0x9E3779B97F4A7C15U;
    for (int i = 0; i < 40000; ++i) {
        // Unsigned arithmetic wraps modulo 2 to the 64, which the generator relies on.
        state = state * 6364136223846793005U + 1442695040888963407U;
        double x = 0.0;
        if (i % 2 == 0) {
            // Taking the bits as a double spreads the values over all exponents, from the tiniest
            // to the largest. It also yields infinities and NaN, which are skipped below. Copying
            // with memcpy is the defined way to reinterpret the bits.
            std::memcpy(&x, &state, sizeof x);
        } else {
            // The shift leaves 53 bits, as many as a double holds exactly. Scaling by 2 to the -53
            // gives a value from 0 up to but not including 1, and the rest maps it to -1000 up to
            // 1000: a state of 2 to the 63 gives 0.5 and so 0.
            x = static_cast<double>(state >> 11U) * 0x1p-53 * 2000.0 - 1000.0;
        }
        if (!std::isfinite(x)) {
            continue;
        }
        const std::string text = numberText(x);
        const std::optional<double> read = readNumber(text);
        // Must stop the test on failure, as the lines below dereference the result.
        ASSERT_TRUE(read.has_value()) << text;
        // Rounding to 15 digits moves a value by at most half a unit in the last digit. Relative
        // to the value that is largest just above a power of ten: half of 1e-14 against 1, which
        // is 5e-15.
        EXPECT_LE(std::abs(*read - x), std::abs(x) * 5e-15) << text;
        // From here on all digits are written, so nothing may be lost at all.
        if (std::abs(x) >= 1e15) {
            EXPECT_EQ(*read, x) << text;
        }
        // The text may differ from x by the rounding, but a second pass must not round again.
        EXPECT_EQ(numberText(*read), text);
    }
}

// The window sets the C library's locale from the player's environment at start-up; a Japanese locale must
// neither change how the box is read nor how numbers are written into it.
TEST(NumberTextLocale, JapaneseLocaleReadsAndWritesAlike) {
    // A null argument only asks for the current locale. The answer is copied into a string because
    // a later setlocale call may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so leaving the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "ja_JP.UTF-8"), nullptr)
        << "the locale ja_JP.UTF-8 is not installed (scripts/install-deps.sh generates it)";
    EXPECT_EQ(readNumber("2.5"), 2.5);
    EXPECT_EQ(readNumber("\u3000２．５\n"), 2.5);
    // A comma is not taken as a decimal point, whatever the locale.
    EXPECT_EQ(readNumber("2,5"), std::nullopt);
    EXPECT_EQ(numberText(1.2 - 1.0), "0.2");
    EXPECT_EQ(numberText(-3.25e-7), "-3.25e-07");
    EXPECT_EQ(stepText(1.001, -1.0), "0.001");
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above use EXPECT, which carries on after a failure and so still reaches this line.
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace ayatile
