#pragma once

#include <string>
#include <string_view>

namespace ayatile::app {

// The value of an environment variable, or an empty view when it is unset.
std::string_view environmentValue(const char* name);

// `value` in double quotes as a start-up line shows it: control characters, the quote and the backslash
// are written as escapes, so a value can neither end the line nor send the terminal a command; other text,
// Japanese folder names among it, stays as it is.
std::string quotedValue(std::string_view value);

}  // namespace ayatile::app
