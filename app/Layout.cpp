/*
 * Builds a control's name from its id: the array picks the prefix and the index follows, bare for
 * Label3 but in parentheses for Picture2(9).
 */
#include "app/Layout.h"

namespace ayatile::app {

std::string nameOf(ControlId id) {
    const auto number = std::to_string(id.index);
    switch (id.array) {
        case ControlArray::Command:
            return "Command" + number;
        case ControlArray::Text:
            return "Text" + number;
        case ControlArray::Label:
            return "Label" + number;
        case ControlArray::Picture1:
            return "Picture1(" + number + ")";
        case ControlArray::Picture2:
            return "Picture2(" + number + ")";
        case ControlArray::Picture3:
            return "Picture3(" + number + ")";
        case ControlArray::Picture5:
            return "Picture5(" + number + ")";
        case ControlArray::Picture6:
            return "Picture6(" + number + ")";
    }
    // Reached only when the array matches no case; with no default above, compilers can warn about
    // an enumerator left out.
    return {};
}

}  // namespace ayatile::app
