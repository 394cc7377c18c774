#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading and writing the text of the problem number box.
namespace ayatile {

// The decimal number in `text`: an optional sign, digits and an optional point and fraction (an exponent
// is accepted too). Full-width digits, sign and point, as Japanese input methods type them, count as their
// ASCII forms; blanks around the number are ignored. Empty text, anything else, and numbers beyond the
// range of a double give no value.
std::optional<double> readNumber(std::string_view text);

// A count as plain decimal digits, with no leading blank: "0", "10".
std::string countText(int count);

// The shortest text that reads back as the same number: "37", "-4", "0.5".
std::string numberText(double value);

// The problem number that `text` names: the number taken to the nearest whole number (a tie going to the
// even one), when that lies in 1 to 100.
std::optional<int> problemNumberOf(std::string_view text);

}  // namespace ayatile
