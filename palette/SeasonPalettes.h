/*
 * Keeps the nine box colours of each season in one table, which paletteOf indexes by the Season
 * value.
 */
#pragma once

#include <array>
#include <cstddef>

#include "palette/Colour.h"

namespace ayatile {

// The values index SeasonPalettes, so their order must stay that of its rows.
enum class Season { Spring, Summer, Autumn, Winter };

inline constexpr std::size_t PaletteSize = 9;

// Box k of a palette shows colour value k + 1 of a problem.
using Palette = std::array<Colour, PaletteSize>;

// Colours within a season must differ, since clicks are judged by colour alone. Red is the low
// byte: 0x000000FF is pure red.
inline constexpr std::array<Palette, 4> SeasonPalettes = {{
    // Spring
    {0x00C0E0FF, 0x0080FFFF, 0x0000FFFF, 0x00FFC0FF, 0x00FFFFC0, 0x00FFFF80, 0x00C0FFC0, 0x00FF00FF,
     0x00FFC0C0},
    // Summer
    {0x000000FF, 0x00FF0000, 0x00FFFF00, 0x00C00000, 0x000080FF, 0x0000FFFF, 0x00FFFFFF, 0x00FFFF80,
     0x0000FF00},
    // Autumn
    {0x00E0E0E0, 0x0000FFFF, 0x000000FF, 0x00008080, 0x000040C0, 0x000080FF, 0x0000C0C0, 0x00808000,
     0x00C000C0},
    // Winter
    {0x00800080, 0x00FFFFFF, 0x00000000, 0x00FFFFC0, 0x00008080, 0x00808080, 0x00000080, 0x00800000,
     0x00404000},
}};

inline constexpr const Palette& paletteOf(Season season) {
    return SeasonPalettes[static_cast<std::size_t>(season)];
}

}  // namespace ayatile
