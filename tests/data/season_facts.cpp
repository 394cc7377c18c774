// Prints the game's seasons as JSON, in the game's order, for the checks on the texts that describe the game
// to the desktop and to its players: each season's key (its English word), its name and the name's reading.

#include <cstdio>
#include <string>
#include <string_view>

#include "palette/SeasonPalettes.h"

namespace {

// The season table holds plain words; a quote or a backslash would still come out as valid JSON.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main() {
    std::printf("[\n");
    for (std::size_t s = 0; s < ayatile::SeasonCount; ++s) {
        const ayatile::SeasonFacts& season = ayatile::Seasons[s];
        std::printf("  {\"key\": %s, \"name\": %s, \"reading\": %s}%s\n", quoted(season.key).c_str(),
                    quoted(season.name).c_str(), quoted(season.reading).c_str(),
                    s + 1 == ayatile::SeasonCount ? "" : ",");
    }
    std::printf("]\n");
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
