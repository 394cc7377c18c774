#include "app/desktop/EnvironmentText.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace ayatile::app {

std::string_view environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

namespace {

void appendEscape(std::string& text, unsigned char byte) {
    std::array<char, 5> escape{};
    std::snprintf(escape.data(), escape.size(), "\\x%02X", static_cast<unsigned>(byte));
    text += escape.data();
}

// The C1 controls U+0080 to U+009F, which some terminals obey in UTF-8 too, are C2 80 to C2 9F.
bool startsC1Control(std::string_view text) {
    return text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
           static_cast<unsigned char>(text[1]) >= 0x80 && static_cast<unsigned char>(text[1]) <= 0x9F;
}

}  // namespace

std::string quotedValue(std::string_view value) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char ch = value[at];
        const auto byte = static_cast<unsigned char>(ch);
        if (startsC1Control(value.substr(at))) {
            appendEscape(quoted, byte);
            appendEscape(quoted, static_cast<unsigned char>(value[++at]));
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscape(quoted, byte);
        } else if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else {
            quoted += ch;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace ayatile::app
