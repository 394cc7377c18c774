// The words a screen reader says for the colours of the four seasons.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "palette/ColourWords.h"
#include "palette/SeasonPalettes.h"

namespace ayatile {
namespace {

using SeasonWords = std::array<const char*, PaletteSize>;

// clang-format off
constexpr std::array<SeasonWords, 4> ExpectedWords{{
    {"薄い橙", "明るい黄色", "黄色", "桃色", "薄い水色", "明るい水色", "薄い緑", "赤紫", "薄い青"},
    {"赤", "青", "水色", "濃い青", "橙", "黄色", "白", "明るい水色", "緑"},
    {"薄い灰色", "黄色", "赤", "オリーブ色", "茶色", "橙", "濃い黄色", "青緑", "紫"},
    {"濃い紫", "白", "黒", "薄い水色", "オリーブ色", "灰色", "暗い赤", "紺", "青緑"},
}};
// clang-format on

TEST(ColourWords, EveryColourOfEverySeasonHasItsWord) {
    for (std::size_t season = 0; season < SeasonPalettes.size(); ++season) {
        for (std::size_t box = 0; box < PaletteSize; ++box) {
            EXPECT_EQ(colourWord(SeasonPalettes[season][box]), ExpectedWords[season][box])
                << "season " << season << ", box " << box;
        }
    }
}

// Within one season the words alone tell the nine colours apart, so a colour no box holds after a season
// change is still told apart from the others by its word.
TEST(ColourWords, NoTwoColoursOfASeasonShareAWord) {
    for (const Palette& palette : SeasonPalettes) {
        std::set<std::string> words;
        for (const Colour colour : palette) {
            words.insert(colourWord(colour));
        }
        EXPECT_EQ(words.size(), PaletteSize);
    }
}

// The bounds of the table: the hue wraps round through red, greys are told by chroma, and a value the game
// never writes has no word.
TEST(ColourWords, EdgesOfTheTable) {
    struct Case {
        Colour colour;
        const char* word;
    };
    const std::array cases{
        Case{rgb(255, 0, 8), "赤"},              // just short of a full turn
        Case{rgb(255, 8, 0), "赤"},              // just past red
        Case{rgb(255, 64, 0), "橙"},             // 15 degrees: the first orange
        Case{rgb(200, 190, 180), "明るい灰色"},  // chroma 20: still grey
        Case{BlankColour, "明るい灰色"},
        Case{rgb(250, 250, 250), "白"},
        Case{rgb(10, 10, 10), "黒"},
        Case{rgb(64, 64, 64), "濃い灰色"},
        Case{DefaultBoxColour, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourWord(c.colour), c.word) << std::hex << c.colour;
    }
}

}  // namespace
}  // namespace ayatile
