#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "play/Events.h"

// Every event the window answers, listed by the control that raises it. The window wires its widgets from
// these lists, and the random player, the fuzzers and the end-to-end harness draw their events from them,
// so an event added here is wired and exercised everywhere at once.
namespace ayatile {

using ButtonHandler = void (*)(Game&);
using BoxHandler = void (*)(Game&, int index);

// A button's Click, by the button's name.
struct ButtonEvent {
    std::string_view control;  // "Command1"
    ButtonHandler click;
};

// clang-format off
inline constexpr std::array ButtonEvents{
    ButtonEvent{"Command1",  Command1_Click},   // 問題セット
    ButtonEvent{"Command2",  Command2_Click},   // 解答を見る
    ButtonEvent{"Command3",  Command3_Click},   // ▲
    ButtonEvent{"Command4",  Command4_Click},   // ▼
    ButtonEvent{"Command5",  Command5_Click},   // 春
    ButtonEvent{"Command6",  Command6_Click},   // 夏
    ButtonEvent{"Command7",  Command7_Click},   // 秋
    ButtonEvent{"Command8",  Command8_Click},   // 冬
    ButtonEvent{"Command9",  Command9_Click},   // 乱数で問題を選ぶ
    ButtonEvent{"Command10", Command10_Click},  // 遊び方
};
// clang-format on

// The events of a row or grid of picture boxes, each given the index of the member that raised it. A null
// handler: that event of the array is not answered.
struct BoxEvents {
    std::string_view control;  // "Picture1"
    int count;                 // members 0 to count - 1
    BoxHandler mouseDown;
    BoxHandler click;
};

inline constexpr int PaletteRowCount = static_cast<int>(std::tuple_size_v<decltype(Controls::Picture2)>);

// clang-format off
inline constexpr std::array PictureBoxEvents{
    BoxEvents{"Picture1", CellCount,       nullptr,            Picture1_Click},  // the cells
    BoxEvents{"Picture2", PaletteRowCount, Picture2_MouseDown, Picture2_Click},  // palette, selected colour
};
// clang-format on

// The text boxes the player may type into, with the field of the model each one shows. Typing answers no
// event; it only changes the text the rules read back later.
struct TextBoxField {
    std::string_view control;  // "Text1"
    std::string Controls::*text;
};

inline constexpr std::array TextBoxFields{
    TextBoxField{"Text1", &Controls::Text1},
    TextBoxField{"Text2", &Controls::Text2},
    TextBoxField{"Text3", &Controls::Text3},
};

// What the player typed into a text box, as the box now holds it; the window and the test scripts both
// come through here.
inline void typeInto(Game& game, const TextBoxField& box, std::string text) {
    game.controls.*box.text = std::move(text);
}

}  // namespace ayatile
