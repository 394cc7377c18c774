#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "palette/Colour.h"

namespace ayatile {

// The seasons in the order of their rows in Seasons below, which the build checks.
enum class Season { Spring, Summer, Autumn, Winter };

inline constexpr std::size_t PaletteSize = 9;

// Box k of a palette shows colour value k + 1 of a problem.
using Palette = std::array<Colour, PaletteSize>;

// Everything the game says of a season, once: the window's season buttons, their captions and events, the
// palette boxes' spoken names, the rules' "which season is shown", the test players and harnesses, and the
// checks on the packaging texts are all drawn from these rows.
struct SeasonFacts {
    Season season;
    std::string_view key;      // the season in plain English, as the packaging texts and the harnesses say it
    std::string_view name;     // its caption on its button and what the palette boxes say they hold
    std::string_view reading;  // the name in Latin letters, as the manual page glosses it
    int button;                // the number of the button that loads it: 5 for Command5
    std::optional<Colour> buttonBack;  // none: the toolkit's default button colour
    Palette palette;
};

// clang-format off
inline constexpr std::array Seasons{
    //          season          key       name  reading   button  button back
    SeasonFacts{Season::Spring, "spring", "春", "haru",   5,      {},
                {0x00C0E0FF, 0x0080FFFF, 0x0000FFFF, 0x00FFC0FF, 0x00FFFFC0, 0x00FFFF80, 0x00C0FFC0, 0x00FF00FF,
                 0x00FFC0C0}},
    SeasonFacts{Season::Summer, "summer", "夏", "natsu",  6,      0x0000FF00,
                {0x000000FF, 0x00FF0000, 0x00FFFF00, 0x00C00000, 0x000080FF, 0x0000FFFF, 0x00FFFFFF, 0x00FFFF80,
                 0x0000FF00}},
    SeasonFacts{Season::Autumn, "autumn", "秋", "aki",    7,      0x000000FF,
                {0x00E0E0E0, 0x0000FFFF, 0x000000FF, 0x00008080, 0x000040C0, 0x000080FF, 0x0000C0C0, 0x00808000,
                 0x00C000C0}},
    SeasonFacts{Season::Winter, "winter", "冬", "fuyu",   8,      0x00808080,
                {0x00800080, 0x00FFFFFF, 0x00000000, 0x00FFFFC0, 0x00008080, 0x00808080, 0x00000080, 0x00800000,
                 0x00404000}},
};
// clang-format on

inline constexpr std::size_t SeasonCount = Seasons.size();

constexpr const SeasonFacts& factsOf(Season season) {
    return Seasons.at(static_cast<std::size_t>(season));
}

constexpr const Palette& paletteOf(Season season) {
    return factsOf(season).palette;
}

// The palettes alone, in the order of Season.
constexpr std::array<Palette, SeasonCount> seasonPalettes() {
    std::array<Palette, SeasonCount> palettes{};
    for (std::size_t s = 0; s < SeasonCount; ++s) {
        palettes[s] = Seasons[s].palette;
    }
    return palettes;
}

inline constexpr std::array<Palette, SeasonCount> SeasonPalettes = seasonPalettes();

constexpr bool seasonsWellFormed() {
    for (std::size_t s = 0; s < SeasonCount; ++s) {
        const SeasonFacts& row = Seasons[s];
        if (static_cast<std::size_t>(row.season) != s || row.key.empty() || row.name.empty() ||
            row.reading.empty() || row.button <= 0) {
            return false;
        }
        for (std::size_t t = 0; t < s; ++t) {
            if (Seasons[t].key == row.key || Seasons[t].name == row.name || Seasons[t].button == row.button ||
                Seasons[t].palette == row.palette) {
                return false;
            }
        }
        for (const Colour colour : row.palette) {
            if (colour == BlankColour || colour == DefaultBoxColour) {
                return false;
            }
        }
    }
    return true;
}
static_assert(
    seasonsWellFormed(),
    "each season row stands at the place of its Season, with a key, a name, a reading, a button and a "
    "palette of its own, and no palette colour is the blank or the default box colour");

}  // namespace ayatile
