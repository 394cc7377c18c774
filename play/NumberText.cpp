#include "play/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "bank/ProblemBank.h"

namespace ayatile {

namespace {

constexpr std::string_view IdeographicSpace = "\u3000";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimBlanks(std::string_view text) {
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        } else if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        } else if (startsWith(text, IdeographicSpace)) {
            text.remove_prefix(IdeographicSpace.size());
        } else if (text.size() >= IdeographicSpace.size() &&
                   text.substr(text.size() - IdeographicSpace.size()) == IdeographicSpace) {
            text.remove_suffix(IdeographicSpace.size());
        } else {
            return text;
        }
    }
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

}  // namespace

std::optional<double> readNumber(std::string_view text) {
    const std::optional<std::string> ascii = toAscii(trimBlanks(text));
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
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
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

std::string numberText(double value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), end};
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
