#pragma once

#include <string>

#include "palette/Colour.h"

namespace ayatile {

// A plain Japanese word for a colour, for a player who cannot see it: a hue word (赤, 橙, 黄色, 黄緑, 緑,
// 水色, 青, 紫, 赤紫) or a grey (白, 灰色, 黒), with 薄い, 明るい, 濃い or 暗い by its lightness, and the
// everyday names where Japanese has one (桃色, 茶色, オリーブ色, 深緑, 青緑, 紺). The word follows from
// the value alone, by a table of hue bands, so a colour is called the same in every season. Empty for the
// default box colour, which is no colour of the game's.
std::string colourWord(Colour colour);

}  // namespace ayatile
