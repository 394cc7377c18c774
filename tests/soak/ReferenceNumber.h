#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// A second reading of the number box, written apart from the game's own reader so that the checks have
// something independent to hold the game against. It accepts exactly: blanks (space, tab, ideographic
// space) around an optional sign, digits with an optional point and fraction, or a point and a fraction,
// and an optional exponent; full-width sign, digits and point count as ASCII. The number must be a finite
// double and must not vanish to zero through underflow.
namespace ayatile::soak {

inline std::string_view withoutBlanks(std::string_view text) {
    constexpr std::string_view wide = "\u3000";
    bool trimmed = true;
    while (trimmed) {
        trimmed = false;
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
            trimmed = true;
        }
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
            trimmed = true;
        }
        if (text.starts_with(wide)) {
            text.remove_prefix(wide.size());
            trimmed = true;
        }
        if (text.ends_with(wide)) {
            text.remove_suffix(wide.size());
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
