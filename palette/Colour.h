#pragma once

#include <cstdint>

namespace ayatile {

// A colour as the game stores it: blue, green and red in the three low bytes, red lowest (0x00BBGGRR).
// Colours are only ever compared for exact equality.
using Colour = std::uint32_t;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}
constexpr std::uint8_t redOf(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

// The colour of a cell that holds no colour yet. No season colour equals it.
inline constexpr Colour BlankColour = 0x00C0C0C0;

// The colour of the block lines once a problem is set.
inline constexpr Colour BlockLineColour = 0x00FFC0C0;

// The colour of a box that has not been given one: the toolkit's own background for boxes. The high bit
// marks a system colour, which no colour the game writes ever has, so it never reads back equal to one.
inline constexpr Colour DefaultBoxColour = 0x8000000F;

}  // namespace ayatile
