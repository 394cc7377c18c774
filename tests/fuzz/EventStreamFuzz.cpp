// Whole event streams on the rules: the input bytes are read as a sequence of events on one freshly loaded
// window, and every rule of the random-play soak is checked after every event.
//
// Each event takes one byte for its kind and, where it needs one, one more for its argument. The kinds are
// numbered from the window's event table, so that an event added there is fuzzed as well; the kind byte is
// taken modulo their number, in this order:
//   one per button of ButtonEvents: its click;
//   one per answered event of each PictureBoxEvents array: that event on member arg % count;
//   two per text box of TextBoxFields: type a text from the table below (arg), or type raw bytes (arg % 12
//   bytes follow);
//   ticks of Timer1 (arg below 240: one, else up to 40000, at most 40000 in all);
//   the right colour on the arg-th blank cell (press, release, click).
// A missing argument byte reads as 0, so that any bytes at all make an event stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/EventTable.h"
#include "play/Events.h"
#include "tests/fuzz/Failure.h"
#include "tests/support/Invariants.h"
#include "tests/support/PlayScript.h"

namespace ayatile::fuzz {
namespace {

using soak::Event;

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

struct Kind {
    enum What : std::uint8_t { Button, Box, TypeFromTable, TypeBytes, Ticks, RightColour } what;
    std::uint8_t control = 0;
    std::uint8_t boxEvent = 0;
};

std::vector<Kind> kinds() {
    std::vector<Kind> all;
    for (std::size_t button = 0; button < ButtonEvents.size(); ++button) {
        all.push_back({Kind::Button, static_cast<std::uint8_t>(button)});
    }
    for (std::size_t boxes = 0; boxes < PictureBoxEvents.size(); ++boxes) {
        for (std::size_t which = 0; which < soak::BoxEventNames.size(); ++which) {
            if (soak::answered(boxes, which)) {
                all.push_back(
                    {Kind::Box, static_cast<std::uint8_t>(boxes), static_cast<std::uint8_t>(which)});
            }
        }
    }
    for (std::size_t box = 0; box < TextBoxFields.size(); ++box) {
        all.push_back({Kind::TypeFromTable, static_cast<std::uint8_t>(box)});
        all.push_back({Kind::TypeBytes, static_cast<std::uint8_t>(box)});
    }
    all.push_back({Kind::Ticks});
    all.push_back({Kind::RightColour});
    return all;
}

std::vector<Event> decode(Bytes& in, const Game& game, int& ticksLeft) {
    static const std::vector<Kind> Kinds = kinds();
    const Kind& kind = Kinds[in.take() % Kinds.size()];
    switch (kind.what) {
        case Kind::Button:
            return {soak::clickOn(kind.control)};
        case Kind::Box:
            return {soak::boxEvent(kind.control, kind.boxEvent,
                                   in.take() % PictureBoxEvents[kind.control].count)};
        case Kind::TypeFromTable:
            return {soak::typing(kind.control, std::string(Texts[in.take() % std::size(Texts)]))};
        case Kind::TypeBytes: {
            const std::size_t length = in.take() % 12;
            return {soak::typing(kind.control, in.takeText(length))};
        }
        case Kind::Ticks: {
            const int arg = in.take();
            const int ticks = std::max(std::min(arg < 240 ? 1 : (arg - 239) * 2500, ticksLeft), 1);
            ticksLeft -= ticks;
            return {soak::ticks(ticks)};
        }
        case Kind::RightColour:
            break;
    }
    return soak::rightPlacement(game, in.take());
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
                std::string message = broken + "\nafter these events:";
                for (const std::string& p : played) {
                    message += "\n  " + p;
                }
                fail(message);
            }
        }
    }
    return 0;
}
