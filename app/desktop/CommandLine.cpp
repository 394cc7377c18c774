#include "app/desktop/CommandLine.h"

#include <cstdio>
#include <string>

namespace ayatile::app {

void reportIgnoredArguments(int argc, char** argv) {
    if (argc < 2) {
        return;
    }
    std::string line = "ayatile: the game takes no command line, so these arguments are ignored:";
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            // A control character in an argument would break the line, or the terminal's state.
            const auto byte = static_cast<unsigned char>(*c);
            line += byte < 0x20 || byte == 0x7F ? '?' : *c;
        }
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace ayatile::app
