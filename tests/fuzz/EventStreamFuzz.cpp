// Whole event streams on the rules: the input bytes are read as a sequence of events on one freshly loaded
// window, and every rule of the random-play soak is checked after every event.
//
// Each event takes one byte that names it and, where it needs one, one more for its argument. The first byte
// names the event by its number (its low six bits; a number that names no event is passed over), which
// the window's event table gives each event and never changes, so that a stored input means the same
// events however many are added:
//   a button's number (Command1 is 1): its click;
//   the number of a picture box array's event: that event on member arg % count;
//   the number of typing into a text box: arg below 128 types a text from the table below (arg), any
//   other arg types the raw bytes that follow it ((arg - 128) % 12 of them);
//   TicksId: ticks of Timer1 (arg below 240: one, else up to 40000, at most 40000 in all);
//   RightColourId: the right colour on the arg-th blank cell (press, release, click).
// A missing argument byte reads as 0, so that any bytes at all make an event stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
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

constexpr std::uint8_t NumberBits = 0x3F;  // every event's number fits in the low six bits of its byte
static_assert(soak::TicksId < NumberBits);
// The peeking player's move is the harness's own, numbered after the clock's tick.
constexpr EventId RightColourId = soak::TicksId + 1;
static_assert(RightColourId <= NumberBits);

constexpr int RawBytes = 128;  // a typing argument from here on types raw bytes

std::vector<Event> decode(Bytes& in, const Game& game, int& ticksLeft) {
    const auto id = static_cast<EventId>(in.take() & NumberBits);
    if (id == RightColourId) {
        return soak::rightPlacement(game, in.take());
    }
    std::optional<Event> e = soak::eventNumbered(id, 0, {});
    if (!e) {
        return {};
    }
    switch (e->source) {
        case soak::Source::Button:
            break;
        case soak::Source::Box:
            e->index = in.take() % PictureBoxEvents.at(e->control).count;
            break;
        case soak::Source::Typing: {
            const int arg = in.take();
            e->text = arg < RawBytes ? std::string(Texts[static_cast<std::size_t>(arg) % std::size(Texts)])
                                     : in.takeText(static_cast<std::size_t>(arg - RawBytes) % 12);
            break;
        }
        case soak::Source::Ticks: {
            const int arg = in.take();
            const int ticks = std::max(std::min(arg < 240 ? 1 : (arg - 239) * 2500, ticksLeft), 1);
            ticksLeft -= ticks;
            e->index = ticks;
            break;
        }
    }
    return {std::move(*e)};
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
