#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uchar.h>

// A second reading of the number box, written apart from the game's own reader so that the checks have
// something independent to hold the game against. It accepts exactly: blanks around an optional sign,
// digits with an optional point and fraction, or a point and a fraction, and an optional exponent;
// full-width sign, digits and point count as ASCII. Blanks are the characters that do not show: Unicode's
// white space, its format characters (general category Cf) and its default ignorable code points, as ICU
// reports these properties. The number must be a finite double and must not vanish to zero through
// underflow.
namespace ayatile::soak {

inline bool isBlank(char32_t c) {
    const auto code = static_cast<UChar32>(c);
    return u_hasBinaryProperty(code, UCHAR_WHITE_SPACE) != 0 ||
           u_getIntPropertyValue(code, UCHAR_GENERAL_CATEGORY) == U_FORMAT_CHAR ||
           u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

// The code point that the whole of `bytes` encodes, when it is one well-formed UTF-8 character; overlong
// forms, surrogates and code points beyond U+10FFFF are not characters.
inline std::optional<char32_t> oneCharacter(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continues = [&](std::size_t i) { return (byte(i) & 0xC0U) == 0x80U; };
    if (bytes.size() == 1 && byte(0) < 0x80) {
        return byte(0);
    }
    if (bytes.size() == 2 && byte(0) >= 0xC2 && byte(0) <= 0xDF && continues(1)) {
        return ((byte(0) & 0x1FU) << 6U) | (byte(1) & 0x3FU);
    }
    if (bytes.size() == 3 && (byte(0) & 0xF0U) == 0xE0U && continues(1) && continues(2)) {
        const char32_t c = ((byte(0) & 0x0FU) << 12U) | ((byte(1) & 0x3FU) << 6U) | (byte(2) & 0x3FU);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            return c;
        }
    }
    if (bytes.size() == 4 && (byte(0) & 0xF8U) == 0xF0U && continues(1) && continues(2) && continues(3)) {
        const char32_t c = ((byte(0) & 0x07U) << 18U) | ((byte(1) & 0x3FU) << 12U) |
                           ((byte(2) & 0x3FU) << 6U) | (byte(3) & 0x3FU);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            return c;
        }
    }
    return std::nullopt;
}

inline std::string_view withoutBlanks(std::string_view text) {
    const auto blankOf = [](std::string_view bytes) {
        const std::optional<char32_t> c = oneCharacter(bytes);
        return c && isBlank(*c);
    };
    bool trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        // The first character is as long as its first byte says; the last one starts at the last byte that
        // is not a continuation byte.
        const auto lead = static_cast<unsigned char>(text.front());
        const std::size_t firstLength = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (firstLength <= text.size() && blankOf(text.substr(0, firstLength))) {
            text.remove_prefix(firstLength);
            trimmed = true;
            continue;
        }
        std::size_t lastStart = text.size() - 1;
        while (lastStart > 0 && text.size() - lastStart < 4 &&
               (static_cast<unsigned char>(text[lastStart]) & 0xC0U) == 0x80U) {
            --lastStart;
        }
        if (blankOf(text.substr(lastStart))) {
            text.remove_suffix(text.size() - lastStart);
            trimmed = true;
        }
    }
    return text;
}

// Full-width "＋", "－", "．" and "０" to "９" become ASCII; any other byte above ASCII makes the text no
// number.
inline std::optional<std::string> narrowed(std::string_view text) {
    static constexpr std::string_view fullWidthPlus = "＋", fullWidthMinus = "－", fullWidthPoint = "．";
    static constexpr std::string_view fullWidthZero = "０";
    std::string out;
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        if (text.size() < 3) {
            return std::nullopt;
        }
        const std::string_view glyph = text.substr(0, 3);
        if (glyph == fullWidthPlus) {
            out += '+';
        } else if (glyph == fullWidthMinus) {
            out += '-';
        } else if (glyph == fullWidthPoint) {
            out += '.';
        } else if (glyph.substr(0, 2) == fullWidthZero.substr(0, 2) &&
                   static_cast<unsigned char>(glyph[2]) >= static_cast<unsigned char>(fullWidthZero[2]) &&
                   static_cast<unsigned char>(glyph[2]) <= static_cast<unsigned char>(fullWidthZero[2]) + 9) {
            out += static_cast<char>(
                '0' + (static_cast<unsigned char>(glyph[2]) - static_cast<unsigned char>(fullWidthZero[2])));
        } else {
            return std::nullopt;
        }
        text.remove_prefix(3);
    }
    return out;
}

inline bool isDecimalLiteral(std::string_view s) {
    const auto digitsAt = [&s](std::size_t& at) {
        const std::size_t from = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            ++at;
        }
        return at - from;
    };
    std::size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        ++at;
    }
    std::size_t mantissa = digitsAt(at);
    if (at < s.size() && s[at] == '.') {
        ++at;
        mantissa += digitsAt(at);
    }
    if (mantissa == 0) {
        return false;
    }
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        ++at;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
            ++at;
        }
        if (digitsAt(at) == 0) {
            return false;
        }
    }
    return at == s.size();
}

inline std::optional<double> referenceNumber(std::string_view text) {
    const std::optional<std::string> ascii = narrowed(withoutBlanks(text));
    if (!ascii || !isDecimalLiteral(*ascii)) {
        return std::nullopt;
    }
    errno = 0;
    const double value = std::strtod(ascii->c_str(), nullptr);
    if (!std::isfinite(value) || (errno == ERANGE && value == 0.0)) {
        return std::nullopt;
    }
    return value;
}

// The number that the box reads after ▲ (`up`) or ▼ on a box that reads `x`. The box shows no binary
// noise: the sum is rounded to 15 significant digits of the larger of x and the sum, and a result
// whose shortest exact decimal still needs more than 15 digits is rounded to 15. From 1e15 on nothing is
// rounded: there the digits are the number itself.
inline double referenceStepped(double x, bool up) {
    if (up ? x >= 100.0 : x <= 1.0) {
        return up ? 1.0 : 100.0;
    }
    const double sum = up ? x + 1.0 : x - 1.0;
    const double larger = std::fmax(std::fabs(x), std::fabs(sum));
    if (!(larger < 1e15)) {
        return sum;
    }
    std::array<char, 400> text{};
    const auto reread = [&text] { return std::strtod(text.data(), nullptr); };
    // Decimal places down to the 15th significant digit of the larger of x and the sum.
    std::snprintf(text.data(), text.size(), "%.20e", larger);
    const auto leading = static_cast<int>(std::strtol(std::strchr(text.data(), 'e') + 1, nullptr, 10));
    std::snprintf(text.data(), text.size(), "%.*f", 14 - leading, sum);
    const double rounded = reread();
    if (!(std::fabs(rounded) < 1e15)) {
        return rounded;
    }
    for (int digits = 1; digits <= 15; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*e", digits - 1, rounded);
        if (reread() == rounded) {
            return rounded;
        }
    }
    std::snprintf(text.data(), text.size(), "%.14e", rounded);
    return reread();
}

// The problem that a set of `text` plays: the number taken to the nearest whole number, ties to the even
// one, when that is 1 to 100.
inline std::optional<int> referenceProblem(std::string_view text) {
    const std::optional<double> value = referenceNumber(text);
    if (!value || *value < 0.5 || *value > 100.5) {
        return std::nullopt;
    }
    double whole = std::floor(*value);
    const double fraction = *value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    if (whole < 1.0 || whole > 100.0) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

}  // namespace ayatile::soak
