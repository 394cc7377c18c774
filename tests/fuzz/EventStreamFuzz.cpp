// Whole event streams on the rules: the input bytes are read as a sequence of events on one freshly loaded
// window, and every rule of the random-play soak is checked after every event.
//
// Each event takes one byte for its kind and, where it needs one, one more for its argument:
//   kind % 17:  0-3 season buttons, 4 type a text from the table below (arg), 5 type raw bytes (arg % 12
//   bytes follow), 6 up, 7 down, 8 random number, 9 set, 10 MouseDown on box arg % 10, 11 Click on box
//   arg % 10, 12 click on cell arg % 81, 13 ticks (arg below 240: one, else up to 40000, at most 40000 in
//   all), 14 answer toggle,
//   15 help toggle, 16 the right colour on the arg-th blank cell (press, release, click).
// A missing argument byte reads as 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/Events.h"
#include "tests/fuzz/Failure.h"
#include "tests/support/Invariants.h"
#include "tests/support/PlayScript.h"

namespace ayatile::fuzz {
namespace {

using soak::Event;
using soak::EventKind;

constexpr std::size_t MaxEvents = 4096;
constexpr int MaxTicks = 40000;  // enough to reach the clock's last reading, 32767 s

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    std::uint8_t take() {
        if (size_ == 0) {
            return 0;
        }
        --size_;
        return *data_++;
    }
    std::string takeText(std::size_t length) {
        length = std::min(length, size_);
        std::string text(reinterpret_cast<const char*>(data_), length);
        data_ += length;
        size_ -= length;
        return text;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

constexpr std::string_view Texts[] = {
    "1",    "2",   "7",   "37",    "50",     "85",    "99",
    "100",  "2.5", "3.5", "100.5", "0.5",    "1.5",   "99.5",
    "0",    "101", "-5",  "１２",  "－５",   " 3 ",   "\u3000４\u3000",
    "1e2",  "abc", "",    "1e309", "1e-400", "32768", "inf",
    "0x10", ".5",  "5.",  "+7",    "２．５", "65536",
};

std::vector<Event> decode(Bytes& in, const Game& game, int& ticksLeft) {
    switch (in.take() % 17) {
        case 0:
            return {soak::event(EventKind::Spring)};
        case 1:
            return {soak::event(EventKind::Summer)};
        case 2:
            return {soak::event(EventKind::Autumn)};
        case 3:
            return {soak::event(EventKind::Winter)};
        case 4:
            return {soak::typing(std::string(Texts[in.take() % std::size(Texts)]))};
        case 5: {
            const std::size_t length = in.take() % 12;
            return {soak::typing(in.takeText(length))};
        }
        case 6:
            return {soak::event(EventKind::StepUp)};
        case 7:
            return {soak::event(EventKind::StepDown)};
        case 8:
            return {soak::event(EventKind::RandomNumber)};
        case 9:
            return {soak::event(EventKind::SetProblem)};
        case 10:
            return {soak::event(EventKind::PaletteMouseDown, in.take() % 10)};
        case 11:
            return {soak::event(EventKind::PaletteClick, in.take() % 10)};
        case 12:
            return {soak::event(EventKind::CellClick, in.take() % CellCount)};
        case 13: {
            const int arg = in.take();
            const int ticks = std::max(std::min(arg < 240 ? 1 : (arg - 239) * 2500, ticksLeft), 1);
            ticksLeft -= ticks;
            return {soak::event(EventKind::Ticks, ticks)};
        }
        case 14:
            return {soak::event(EventKind::AnswerToggle)};
        case 15:
            return {soak::event(EventKind::HelpToggle)};
        default:
            return soak::rightPlacement(game, in.take());
    }
}

}  // namespace
}  // namespace ayatile::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ayatile;
    using namespace ayatile::fuzz;
    Game game;
    Form1_Load(game);
    soak::Invariants rules(game);
    if (const std::string broken = rules.checkLoaded(); !broken.empty()) {
        fail(broken);
    }
    Bytes in(data, size);
    std::vector<std::string> played;
    int ticksLeft = MaxTicks;
    while (!in.empty() && played.size() < MaxEvents) {
        for (const Event& e : decode(in, game, ticksLeft)) {
            played.push_back(soak::describe(e));
            soak::apply(game, e);
            if (const std::string broken = rules.check(game, e); !broken.empty()) {
                std::string events;
                for (const std::string& p : played) {
                    events += "\n  " + p;
                }
                fail(broken + "\nafter these events:" + events);
            }
        }
    }
    return 0;
}
