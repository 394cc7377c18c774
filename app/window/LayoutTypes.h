#pragma once

// The vocabulary of the window's control table: which control a row is, where it sits, how it looks, the
// events that answer it and the field of the model it shows. Places and sizes are in twips (1/1440 inch, 15
// to a device-independent pixel). Nothing here includes Qt.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "palette/Colour.h"
#include "play/ControlNames.h"
#include "play/Controls.h"
#include "play/EventTable.h"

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

// The controls by name come from the rules' model (play/ControlNames.h), which the window shares.
using ayatile::Command;
using ayatile::ControlArray;
using ayatile::ControlId;
using ayatile::Label;
using ayatile::nameOf;
using ayatile::Picture1;
using ayatile::Picture2;
using ayatile::Picture3;
using ayatile::Picture5;
using ayatile::Picture6;
using ayatile::Text;

enum class ControlKind { Button, TextBox, Label, PictureBox };

// A picture box shows a box of the model: member `index` of one of its arrays of boxes.
using BoxField = const ColourBox& (*)(const Controls& controls, int index);

template <auto Boxes>
const ColourBox& boxOf(const Controls& controls, int index) {
    return (controls.*Boxes).at(static_cast<std::size_t>(index));
}

// What all members of a control array share.
struct ArrayTraits {
    ControlArray array;
    ControlKind kind;
    BoxField boxes = nullptr;  // the model's boxes, member for member
    // The initialiser keeps -Wmissing-field-initializers quiet where a table leaves the member out.
    // NOLINTNEXTLINE(readability-redundant-member-init)
    std::optional<ControlArray> within = {};  // each member lies inside the member of this array at its index
};

// clang-format off
inline constexpr std::array ControlArrays{
    ArrayTraits{ControlArray::Command,  ControlKind::Button},
    ArrayTraits{ControlArray::Text,     ControlKind::TextBox},
    ArrayTraits{ControlArray::Label,    ControlKind::Label},
    ArrayTraits{ControlArray::Picture1, ControlKind::PictureBox, boxOf<&Controls::Picture1>},
    ArrayTraits{ControlArray::Picture2, ControlKind::PictureBox, boxOf<&Controls::Picture2>},
    ArrayTraits{ControlArray::Picture3, ControlKind::PictureBox, boxOf<&Controls::Picture3>, ControlArray::Picture1},
    ArrayTraits{ControlArray::Picture5, ControlKind::PictureBox, boxOf<&Controls::Picture5>},
    ArrayTraits{ControlArray::Picture6, ControlKind::PictureBox, boxOf<&Controls::Picture6>},
};
// clang-format on

constexpr const ArrayTraits& traitsOf(ControlArray array) {
    return ControlArrays.at(static_cast<std::size_t>(array));
}

constexpr bool traitsInEnumOrder() {
    for (std::size_t a = 0; a < ControlArrays.size(); ++a) {
        if (static_cast<std::size_t>(ControlArrays[a].array) != a) {
            return false;
        }
    }
    return true;
}
static_assert(traitsInEnumOrder(), "ControlArrays lists the arrays in the order of ControlArray");

constexpr ControlKind kindOf(ControlId id) {
    return traitsOf(id.array).kind;
}

enum class Align { Left, Centre };
enum class FontStyle { Regular, Bold, Italic };

struct FontChoice {
    double points = 0;  // 0: the window's default font
    FontStyle style = FontStyle::Regular;
};

inline constexpr FontChoice WindowDefaultFont{};

// The events that answer a control, as the rules list them by the control: the place of its entry in each
// list, -1 where none answers it. (Places rather than pointers, so that the table is checked while it
// is compiled also under the sanitizers, which keep addresses from being compared there.)
struct ControlEvents {
    int button = -1;     // in ButtonEvents: a button's Click
    int boxes = -1;      // in PictureBoxEvents: a picture box's MouseDown and Click, given its index
    int typedInto = -1;  // in TextBoxFields: a text box the player types into

    const ButtonEvent* buttonEvent() const {
        return button < 0 ? nullptr : &ButtonEvents.at(static_cast<std::size_t>(button));
    }
    const BoxEvents* boxEvents() const {
        return boxes < 0 ? nullptr : &PictureBoxEvents.at(static_cast<std::size_t>(boxes));
    }
    const TextBoxField* textBox() const {
        return typedInto < 0 ? nullptr : &TextBoxFields.at(static_cast<std::size_t>(typedInto));
    }
};

// The field of the model a control shows; none of them for a control that shows only its table row.
struct ModelField {
    BoxField box = nullptr;                 // a picture box's colour and visibility
    std::string Controls::*text = nullptr;  // the text of a box, the caption of a button or label
    bool Controls::*visible = nullptr;      // whether a button or label shows
};

struct ControlEntry {
    ControlId id{};
    int left = 0;  // twips
    int top = 0;
    int width = 0;
    int height = 0;
    // The tables leave out what a control does not set; these initialisers keep
    // -Wmissing-field-initializers quiet about it.
    // NOLINTBEGIN(readability-redundant-member-init)
    std::optional<Colour> back{};  // none: the toolkit's default for the kind
    std::optional<Colour> fore{};
    FontChoice font{};
    std::string_view caption{};  // a caption the model does not hold
    // NOLINTEND(readability-redundant-member-init)
    Align align = Align::Left;
    ModelField shows{};      // picture boxes and text boxes have theirs filled in from the rules' lists
    ControlEvents events{};  // filled in from the rules' lists by the control's name

    constexpr ControlKind kind() const { return kindOf(id); }
};

struct WindowEntry {
    std::string_view title;
    int left;  // twips from the top-left corner of the screen, frame included
    int top;
    int width;  // outer size, frame and title bar included
    int height;
};

}  // namespace ayatile::app
