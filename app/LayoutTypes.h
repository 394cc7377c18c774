#pragma once

// The vocabulary of the window's layout tables: which control an entry is, where it sits and how it looks.
// Places and sizes are in twips (1/1440 inch, 15 to a device-independent pixel). Nothing here includes Qt.

#include <optional>
#include <string>
#include <string_view>

#include "palette/Colour.h"

namespace ayatile::app {

inline constexpr int TwipsPerPixel = 15;

constexpr int pixelsOf(int twips) {
    return twips / TwipsPerPixel;
}

// Font sizes are in points at 96 dots per inch; the window uses pixel sizes so that text keeps to the
// same scale as the twips.
constexpr int pixelsOfPoints(double points) {
    const double pixels = points * 96.0 / 72.0;
    const int whole = static_cast<int>(pixels);
    return pixels - whole >= 0.5 ? whole + 1 : whole;
}
static_assert(pixelsOfPoints(11.25) == 15 && pixelsOfPoints(15.75) == 21 && pixelsOfPoints(20.25) == 27);

enum class ControlArray { Command, Text, Label, Picture1, Picture2, Picture3, Picture5, Picture6 };

// A control by its name: Command1 is {Command, 1}, Picture1(0) is {Picture1, 0}.
struct ControlId {
    ControlArray array;
    int index;

    friend constexpr bool operator==(ControlId, ControlId) = default;
};

constexpr ControlId Command(int n) {
    return {ControlArray::Command, n};
}
constexpr ControlId Text(int n) {
    return {ControlArray::Text, n};
}
constexpr ControlId Label(int n) {
    return {ControlArray::Label, n};
}
constexpr ControlId Picture1(int k) {
    return {ControlArray::Picture1, k};
}
constexpr ControlId Picture2(int k) {
    return {ControlArray::Picture2, k};
}
constexpr ControlId Picture3(int k) {
    return {ControlArray::Picture3, k};
}
constexpr ControlId Picture5(int n) {
    return {ControlArray::Picture5, n};
}
constexpr ControlId Picture6(int n) {
    return {ControlArray::Picture6, n};
}

enum class ControlKind { Button, TextBox, Label, PictureBox };

constexpr ControlKind kindOf(ControlId id) {
    switch (id.array) {
        case ControlArray::Command:
            return ControlKind::Button;
        case ControlArray::Text:
            return ControlKind::TextBox;
        case ControlArray::Label:
            return ControlKind::Label;
        default:
            return ControlKind::PictureBox;
    }
}

// "Command1", "Text3", "Picture1(40)": the name a control goes by, also its Qt object name.
std::string nameOf(ControlId id);

enum class Align { Left, Centre };
enum class FontStyle { Regular, Bold, Italic };

struct FontChoice {
    double points = 0;  // 0: the window's default font
    FontStyle style = FontStyle::Regular;
};

inline constexpr FontChoice WindowDefaultFont{};

struct ControlEntry {
    ControlId id{};
    int left = 0;  // twips
    int top = 0;
    int width = 0;
    int height = 0;
    std::optional<Colour> back{};  // none: the toolkit's default for the kind
    std::optional<Colour> fore{};
    FontChoice font{};
    std::string_view caption{};  // caption of a button or label; text boxes take their text from the game
    Align align = Align::Left;
};

struct WindowEntry {
    std::string_view title;
    int left;  // twips from the top-left corner of the screen, frame included
    int top;
    int width;  // outer size, frame and title bar included
    int height;
};

}  // namespace ayatile::app
