#include "play/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "bank/ProblemBank.h"

namespace ayatile {

namespace {

// What may stand around a number in the box without showing: white space of every kind, line breaks
// included, the format characters (direction marks, joiners, the byte order mark, the soft hyphen,
// invisible operators, tags) and whatever else Unicode marks as default ignorable (variation selectors,
// the combining grapheme joiner, the Hangul fillers). Text copied from a web page, a chat, an emoji picker
// or a right-to-left document brings them along; none of them shows in the box, so none of them may make a
// number unreadable. The sets come from Unicode's own properties, so a character that a new Unicode adds
// to them is read the same way.
bool isPadding(UChar32 c) {
    return u_isUWhiteSpace(c) || u_charType(c) == U_FORMAT_CHAR ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// A UTF-8 character is at most four bytes long: each end is decoded from a window of that size, so that a
// paste of any length is trimmed in one pass.
constexpr std::size_t LongestCharacter = U8_MAX_LENGTH;

// The length of the padding character that `text` starts with, or 0 for anything else (a malformed byte
// too).
std::size_t leadingPadding(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto window = static_cast<std::int32_t>(std::min(text.size(), LongestCharacter));
    std::int32_t at = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, at, window, c);  // NOLINT(bugprone-inc-dec-in-conditions): ICU's macro steps `at` itself
    return c >= 0 && isPadding(c) ? static_cast<std::size_t>(at) : 0;
}

// The length of the padding character that `text` ends with, or 0.
std::size_t trailingPadding(std::string_view text) {
    const std::size_t from = text.size() - std::min(text.size(), LongestCharacter);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + from);
    const auto window = static_cast<std::int32_t>(text.size() - from);
    std::int32_t at = window;
    UChar32 c = 0;
    U8_PREV(bytes, 0, at, c);
    return c >= 0 && isPadding(c) ? static_cast<std::size_t>(window - at) : 0;
}

// Padding is taken off both ends in any mix; padding between two digits stays and makes the text no number.
std::string_view trimPadding(std::string_view text) {
    while (const std::size_t length = text.empty() ? 0 : leadingPadding(text)) {
        text.remove_prefix(length);
    }
    while (const std::size_t length = text.empty() ? 0 : trailingPadding(text)) {
        text.remove_suffix(length);
    }
    return text;
}

// Full-width forms U+FF01 to U+FF5E are their ASCII counterparts shifted by 0xFEE0; in UTF-8 the ones that
// matter here (＋ － ． ０-９) are EF BC 8B to EF BC 99.
std::optional<std::string> toAscii(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte < 0x80) {
            ascii += text.front();
            text.remove_prefix(1);
            continue;
        }
        if (text.size() >= 3 && byte == 0xEF && static_cast<unsigned char>(text[1]) == 0xBC) {
            const auto last = static_cast<unsigned char>(text[2]);
            if (last >= 0x8B && last <= 0x99) {
                ascii += static_cast<char>(last - 0x8B + '+');
                text.remove_prefix(3);
                continue;
            }
        }
        return std::nullopt;
    }
    return ascii;
}

// A double has 15 significant decimal digits that always survive a trip through binary and back.
constexpr int MostDigits = 15;

// From 1e15 on doubles lie at least 1/8 apart, so the shortest form shows the number itself, never noise
// left by a step.
constexpr double WholeDigitsOnly = 1e15;

template <typename... Format>
std::string charsOf(double value, Format... format) {
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, format...);
    if (error != std::errc{}) {
        return "0";  // 64 characters hold every double in both forms used here; kept for safety alone
    }
    return {text.data(), end};
}

// The significant digits of a number written by to_chars: "0.0250" and "2.5e-02" hold two, "1200" two.
int significantDigits(std::string_view text) {
    text = text.substr(0, text.find_first_of("eE"));
    std::string digits;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            digits += ch;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0;
    }
    const std::size_t last = digits.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

}  // namespace

std::optional<double> readNumber(std::string_view text) {
    const std::optional<std::string> ascii = toAscii(trimPadding(text));
    if (!ascii) {
        return std::nullopt;
    }
    std::string_view digits = *ascii;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars takes a '-' of its own and words such as "inf"; neither belongs after our sign.
    const bool startsLikeANumber =
        !digits.empty() && ((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.');
    if (!startsLikeANumber) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string countText(int count) {
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), count);
    return {digits.data(), end};
}

// A step of one from a fraction is exact in decimal but not in binary: 1.2 - 1 is 0.19999999999999996 as a
// double. The box shows the number the player would write, so the text has at most 15 significant digits
// and no trailing zeros ("0.2"). A number whose shortest exact text already fits in 15 digits keeps that
// text unchanged ("2.5", "1e+20", "1e-05"). From 1e15 on the shortest text stays as it is too, however long:
// there the digits are the number, and rounding them would change its whole part and stop ▲ and ▼ from
// stepping ("1234567890123456" ▼ writes "1234567890123455", "123456789012345678" ▼ "123456789012345680").
std::string numberText(double value) {
    if (value == 0.0) {
        return "0";  // negative zero too: the box has no use for "-0"
    }
    std::string shortest = charsOf(value);
    if (significantDigits(shortest) <= MostDigits || !(std::abs(value) < WholeDigitsOnly)) {
        return shortest;
    }
    return charsOf(value, std::chars_format::general, MostDigits);
}

// Binary rounding leaves its noise in the digits beyond the 15th of the larger of the number stepped from
// and the sum, also when the sum itself is much smaller. So the sum is rounded to the 15th digit of that
// larger number first: "1.001" ▼ shows "0.001", not "0.00099999999999989" as 15 digits of the sum alone
// would, and "-0.123456789012345" ▲ keeps all fifteen digits of "0.876543210987655".
std::string stepText(double from, double step) {
    const double sum = from + step;
    const double scale = std::max(std::abs(from), std::abs(sum));
    if (!(scale < WholeDigitsOnly)) {
        return charsOf(sum);  // the digits are the number itself, as numberText has it from 1e15 on
    }
    if (scale == 0.0) {
        return "0";
    }
    // The exponent of the leading digit of `scale`; powers of ten up to 1e15 are exact doubles, and a step
    // of one keeps `scale` at one half or more.
    int exponent = 0;
    double power = 10.0;
    while (power <= scale) {
        ++exponent;
        power *= 10.0;
    }
    double shifted = scale;
    while (shifted < 1.0 && exponent > -MostDigits) {
        --exponent;
        shifted *= 10.0;
    }
    const int places = MostDigits - 1 - exponent;
    const std::string rounded = charsOf(sum, std::chars_format::fixed, places);
    double value = 0.0;
    const auto [end, error] = std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    return numberText(error == std::errc{} ? value : sum);
}

std::optional<int> problemNumberOf(std::string_view text) {
    const std::optional<double> value = readNumber(text);
    if (!value) {
        return std::nullopt;
    }
    // The default rounding mode is round-half-to-even: 2.5 names problem 2, 3.5 problem 4.
    const double whole = std::nearbyint(*value);
    if (whole < 1.0 || whole > ProblemCount) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

}  // namespace ayatile
