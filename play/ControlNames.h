#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The controls of the window by name, as the rules' event lists and the window's control table both name
// them: Command1 is {Command, 1}, Picture1(40) is {Picture1, 40}.
namespace ayatile {

enum class ControlArray { Command, Text, Label, Picture1, Picture2, Picture3, Picture5, Picture6 };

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

// How the members of an array are called. The members of a bracketed array are named by their index in
// brackets, "Picture1(40)"; the others carry their number in the name, "Command10".
struct ArrayName {
    ControlArray array;
    std::string_view name;
    bool bracketed;
};

// clang-format off
inline constexpr std::array ArrayNames{
    ArrayName{ControlArray::Command,  "Command",  false},
    ArrayName{ControlArray::Text,     "Text",     false},
    ArrayName{ControlArray::Label,    "Label",    false},
    ArrayName{ControlArray::Picture1, "Picture1", true},
    ArrayName{ControlArray::Picture2, "Picture2", true},
    ArrayName{ControlArray::Picture3, "Picture3", true},
    ArrayName{ControlArray::Picture5, "Picture5", true},
    ArrayName{ControlArray::Picture6, "Picture6", true},
};
// clang-format on

constexpr bool arrayNamesInEnumOrder() {
    for (std::size_t a = 0; a < ArrayNames.size(); ++a) {
        if (static_cast<std::size_t>(ArrayNames[a].array) != a) {
            return false;
        }
    }
    return true;
}
static_assert(arrayNamesInEnumOrder(), "ArrayNames lists the arrays in the order of ControlArray");

constexpr std::string_view arrayNameOf(ControlArray array) {
    return ArrayNames.at(static_cast<std::size_t>(array)).name;
}

// "Command1", "Text3", "Picture1(40)": the name a control goes by, also its Qt object name.
inline std::string nameOf(ControlId id) {
    const ArrayName& array = ArrayNames.at(static_cast<std::size_t>(id.array));
    std::string name(array.name);
    if (array.bracketed) {
        name += '(';
        name += std::to_string(id.index);
        name += ')';
    } else {
        name += std::to_string(id.index);
    }
    return name;
}

}  // namespace ayatile
