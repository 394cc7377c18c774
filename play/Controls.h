#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "palette/Colour.h"
#include "play/Messages.h"

namespace ayatile {

// A picture box: a cell, a palette box, an answer chip or a block line.
struct ColourBox {
    Colour backColour = DefaultBoxColour;
    bool visible = true;

    friend bool operator==(const ColourBox&, const ColourBox&) = default;
};

// Timer1. Every write of the interval restarts the period, as it does on the window's own timer; the
// window watches `writes` to know when to restart it.
struct TimerControl {
    int interval = 100;
    unsigned writes = 0;

    void setInterval(int milliseconds) {
        interval = milliseconds;
        ++writes;
    }
    bool running() const { return interval > 0; }

    friend bool operator==(const TimerControl&, const TimerControl&) = default;
};

inline constexpr int ClockPeriodMs = 1000;

// Picture2(9): the selected-colour window, beside palette boxes 0 to 8.
inline constexpr std::size_t SelectedColourWindow = 9;

// Everything the window shows that the rules write or read back. Texts are UTF-8.
struct Controls {
    std::array<ColourBox, 81> Picture1{};  // the cells, index = row * 9 + column
    std::array<ColourBox, 10> Picture2{};  // palette boxes 0 to 8, selected-colour window 9
    std::array<ColourBox, 81> Picture3{};  // the answer chip inside each cell
    std::array<ColourBox, 4> Picture5{};   // vertical block lines
    std::array<ColourBox, 4> Picture6{};   // horizontal block lines
    std::string Text1 = "1";               // problem number box
    std::string Text2;                     // miss count
    std::string Text3;                     // elapsed time
    std::string Label3;                    // status line
    bool Label10Visible = true;            // help panel
    std::string Command10Caption{messages::HelpCloseAtStart};
    TimerControl Timer1;

    friend bool operator==(const Controls&, const Controls&) = default;
};

// The controls as the window creates them: spring colours in the palette row, the selected-colour window in
// the colour of spring box 8, every cell, chip and line in the default box colour.
Controls initialControls();

}  // namespace ayatile
