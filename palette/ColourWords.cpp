#include "palette/ColourWords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ayatile {

namespace {

// A band of hues, in degrees from red, with its words from the palest colour to the darkest. An empty
// word: the plain word after 薄い, 明るい, 濃い or 暗い.
struct HueBand {
    int below;  // the band runs from the previous band's bound up to this one
    std::string_view plain;
    // A band may leave its words out; these initialisers keep -Wmissing-field-initializers quiet about it.
    // NOLINTBEGIN(readability-redundant-member-init)
    std::string_view pale = {};
    std::string_view light = {};
    std::string_view deep = {};
    std::string_view dark = {};
    // NOLINTEND(readability-redundant-member-init)
};

constexpr std::array HueBands{
    HueBand{15, "赤", "桃色"},
    HueBand{45, "橙", {}, {}, "茶色", "茶色"},
    HueBand{70, "黄色", {}, {}, {}, "オリーブ色"},
    HueBand{100, "黄緑"},
    HueBand{150, "緑", {}, {}, {}, "深緑"},
    HueBand{200, "水色", {}, {}, "青緑", "青緑"},
    HueBand{260, "青", {}, {}, {}, "紺"},
    HueBand{290, "紫"},
    HueBand{345, "赤紫", "桃色", "桃色", "紫", "濃い紫"},
    HueBand{361, "赤", "桃色"},
};

// Lightness is twice the mean of the highest and lowest channel (0 to 510), chroma their difference
// (0 to 255): whole numbers on the scale of the value itself.
constexpr int GreyChromaBelow = 24;
constexpr int WhiteFrom = 486;
constexpr int BlackBelow = 40;
constexpr int PaleFrom = 434;
constexpr int LightFrom = 360;
constexpr int DeepBelow = 230;
constexpr int DarkBelow = 150;

std::string orPrefixed(std::string_view word, std::string_view prefix, std::string_view plain) {
    return word.empty() ? std::string(prefix) + std::string(plain) : std::string(word);
}

std::string shaded(int lightness, const HueBand& band) {
    if (lightness >= PaleFrom) {
        return orPrefixed(band.pale, "薄い", band.plain);
    }
    if (lightness >= LightFrom) {
        return orPrefixed(band.light, "明るい", band.plain);
    }
    if (lightness < DarkBelow) {
        return orPrefixed(band.dark, "暗い", band.plain);
    }
    if (lightness < DeepBelow) {
        return orPrefixed(band.deep, "濃い", band.plain);
    }
    return std::string(band.plain);
}

constexpr HueBand Grey{0, "灰色", {}, {}, "濃い灰色", "濃い灰色"};

// The hue in whole degrees, 0 to 359, of a colour with some chroma.
int hueOf(int red, int green, int blue, int high, int chroma) {
    int sixths = 0;  // the hue in sixths of a turn, times chroma
    if (high == red) {
        sixths = green - blue;
        if (sixths < 0) {
            sixths += 6 * chroma;
        }
    } else if (high == green) {
        sixths = blue - red + 2 * chroma;
    } else {
        sixths = red - green + 4 * chroma;
    }
    return (sixths * 60 + chroma / 2) / chroma % 360;
}

}  // namespace

std::string colourWord(Colour colour) {
    if ((colour & 0xFF000000U) != 0) {
        return {};
    }
    const int red = redOf(colour);
    const int green = greenOf(colour);
    const int blue = blueOf(colour);
    const int high = std::max({red, green, blue});
    const int low = std::min({red, green, blue});
    const int chroma = high - low;
    const int lightness = high + low;
    if (chroma < GreyChromaBelow) {
        if (lightness >= WhiteFrom) {
            return "白";
        }
        if (lightness < BlackBelow) {
            return "黒";
        }
        return shaded(lightness, Grey);
    }
    const int hue = hueOf(red, green, blue, high, chroma);
    for (const HueBand& band : HueBands) {
        if (hue < band.below) {
            return shaded(lightness, band);
        }
    }
    return {};
}

}  // namespace ayatile
