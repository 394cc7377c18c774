#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading and writing the text of the problem number box.
namespace ayatile {

// The decimal number in `text`: an optional sign, digits and an optional point and fraction (an exponent
// is accepted too). Full-width digits, sign and point, as Japanese input methods type them, count as their
// ASCII forms. Around the number, whatever does not show is ignored, as pasted text brings it: white space
// of any kind (line breaks, no-break and ideographic spaces among it), format characters (direction marks,
// zero-width space and joiners, the byte order mark, the soft hyphen, tags) and every other character
// Unicode calls default ignorable (variation selectors, the Hangul fillers); between the digits they are
// not. The text may be of any length. Empty text, anything else, and numbers beyond the range of a double
// give no value.
std::optional<double> readNumber(std::string_view text);

// A count as plain decimal digits, with no leading blank: "0", "10".
std::string countText(int count);

// The number as a player writes it: "37", "-4", "0.5"; at most 15 significant digits and no trailing zeros,
// so that binary noise from a step never shows ("0.2", not "0.19999999999999996"). Numbers of 1e15 or more
// in size keep their shortest exact text.
std::string numberText(double value);

// The text of `from` + `step` (one or minus one) as ▲ and ▼ write it: the sum worked out in double, rounded
// to 15 significant digits of the larger of `from` and the sum, and then written as numberText writes it.
std::string stepText(double from, double step);

// The problem number that `text` names: the number taken to the nearest whole number (a tie going to the
// even one), when that lies in 1 to 100.
std::optional<int> problemNumberOf(std::string_view text);

}  // namespace ayatile
