// Random play on the rules: a seeded player sends every kind of event the window can deliver, most of them
// the moves of a real game, and every rule is checked after every event.
//
//   ayatile_soak [--seed N] [--events N]
//
// The same seed always plays the same events. On a broken rule the program prints the seed, the number of
// the event and the events that led there, and exits with 1.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "play/EventTable.h"
#include "play/Events.h"
#include "play/Messages.h"
#include "tests/support/Invariants.h"
#include "tests/support/PlayScript.h"

namespace ayatile::soak {
namespace {

// What the command line can change; a flag that is left out keeps the value given here.
struct Options {
    std::uint64_t seed = 1;
    std::uint64_t events = 1'000'000;
};

// Returns false on an unknown argument, a flag without a value or a value that is not a whole
// decimal number. If a flag is repeated, the last one wins.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A flag in last place has no value to read, so it fails this test and is refused like an
        // unknown argument.
        if ((arg == "--seed" || arg == "--events") && i + 1 < argc) {
            char* end = nullptr;
            const std::uint64_t value = std::strtoull(argv[++i], &end, 10);
            // The first half catches text with no digits, the second catches leftovers, so "12x"
            // is refused instead of being read as 12.
            if (end == argv[i] || *end != '\0') {
                return false;
            }
            (arg == "--seed" ? options.seed : options.events) = value;
        } else {
            return false;
        }
    }
    return true;
}

// A player with a per-game habit: how often a move goes to a random cell instead of the right colour on a
// blank one. Careful games end complete, careless ones in ten misses.
class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint64_t seed) : rng_(seed) {}

    // A new window: now and then one whose player presses anything at all, in any order.
    void newWindow() {
        // Moves still waiting were planned from the old window's board and would make no sense on
        // the new one.
        queued_.clear();
        anything_ = chance(0.1);
        newHabit();
    }

    // Plans only when nothing is waiting, so a move of several events is worked out once, from the
    // game as it stood before the first of them, and then delivered in order. The loop is needed
    // because a plan may queue nothing, as anyBoxEvent does when the chosen boxes answer no event.
    Event next(const Game& game, bool problemSet) {
        while (queued_.empty()) {
            plan(game, problemSet);
        }
        Event e = std::move(queued_.front());
        queued_.pop_front();
        return e;
    }

  private:
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The distribution includes both ends, hence n - 1: below(4) gives 0 to 3. `n` must be at
    // least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <typename T, std::size_t N>
    const T& oneOf(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

    // The slip is the chance that a move becomes a click on a random cell: at 0.002 that is one
    // move in 500, at 0.3 nearly one in three.
    void newHabit() {
        static constexpr double slips[] = {0.002, 0.02, 0.06, 0.15, 0.3};
        slip_ = oneOf(slips);
    }

    void queue(Event e) { queued_.push_back(std::move(e)); }

    void plan(const Game& game, bool problemSet) {
        // A stopped clock means the game has ended, so the player goes back to setting problems
        // instead of making moves.
        const bool inPlay = problemSet && game.controls.Timer1.running();
        if (anything_) {
            anyEvent(game);
        } else if (inPlay) {
            playing(game);
        } else {
            between(game);
        }
    }

    // Weighted for a game in progress: mostly moves, some ticks, and now and then everything else.
    void playing(const Game& game) {
        // Out of 10000: 7600 moves, 1400 single ticks, 2 long waits, 598 presses on the palette
        // row and 400 other events.
        const int roll = below(10000);
        if (roll < 7600) {
            if (chance(slip_)) {
                queue(cellClick(below(CellCount)));
            } else {
                // A placement can take several events, such as choosing a colour before clicking
                // the cell, so they are queued together in the order given.
                for (Event& e : rightPlacement(game, below(CellCount))) {
                    queue(std::move(e));
                }
            }
        } else if (roll < 9000) {
            queue(ticks(1));
        } else if (roll < 9002) {
            // Between 1000 and 40999 ticks arrive as one event, so a single wait can carry the
            // clock to its highest reading, 32767, where the rules expect it to stay.
            queue(ticks(1000 + below(40000)));  // the player leaves the game open for hours
        } else if (roll < 9600) {
            paletteNoise();
        } else {
            anyOtherEvent();
        }
    }

    // Before the first set and after a game has ended: set problems, choose numbers, click around.
    void between(const Game&) {
        const int roll = below(100);
        if (roll < 30) {
            // In the other 40 percent the set uses whatever Text1 already holds, which may be the
            // last problem again or text that is refused.
            if (chance(0.6)) {
                chooseNumber();
            }
            newHabit();
            queue(clickOn(SetButton));
        } else if (roll < 55) {
            queue(cellClick(below(CellCount)));
        } else if (roll < 65) {
            paletteNoise();
        } else if (roll < 70) {
            queue(ticks(1));
        } else {
            anyOtherEvent();
        }
    }

    // Pays no heed to whether a game is in play. Half of the rolls, 8 to 15, go to anyOtherEvent,
    // so this player seldom finishes a game by design of its moves.
    void anyEvent(const Game& game) {
        const int roll = below(16);
        if (roll < 3) {
            queue(cellClick(below(CellCount)));
        } else if (roll < 5) {
            for (Event& e : rightPlacement(game, below(CellCount))) {
                queue(std::move(e));
            }
        } else if (roll < 7) {
            paletteNoise();
        } else if (roll < 8) {
            queue(ticks(chance(0.01) ? 1000 + below(40000) : 1));
        } else {
            anyOtherEvent();
        }
    }

    // Presses on the palette row: ordinary ones, presses that end outside the box, releases without a
    // press, and presses on the selected-colour window.
    void paletteNoise() {
        const int boxes = PictureBoxEvents[PaletteBoxes].count;
        // Drawn from the whole row, so the selected-colour window, its last box, can also come up
        // here.
        const int box = below(boxes);
        const int window = boxes - 1;
        switch (below(4)) {
            case 0:
                queue(paletteMouseDown(box));
                queue(paletteClick(box));
                break;
            case 1:
                // Mouse down alone moves the selected index while the window keeps its old colour.
                // The rules then judge a cell by the window's colour but paint it from the
                // selected index, so the two may differ.
                queue(paletteMouseDown(box));
                break;
            case 2:
                // A click without a mouse down copies the colour of the box selected earlier,
                // whichever box is clicked.
                queue(paletteClick(box));
                break;
            default:
                // This selects the window itself, so the click copies its colour onto itself.
                queue(paletteMouseDown(window));
                queue(paletteClick(window));
                break;
        }
    }

    // Any button of the window, text typed into any box (mostly the problem number box), or any event of
    // any picture box, all drawn from the window's event table.
    void anyOtherEvent() {
        const int buttons = static_cast<int>(ButtonEvents.size());
        // Each button has one share; the four extra shares are two for the problem number box, one
        // for a text box drawn at random and one for a picture box event.
        const int roll = below(buttons + 4);
        if (roll < buttons) {
            if (roll == SetButton) {
                newHabit();
            }
            queue(clickOn(static_cast<std::uint8_t>(roll)));
        } else if (roll < buttons + 2) {
            queue(typing(numberToType()));
        } else if (roll < buttons + 3) {
            queue(typing(static_cast<std::uint8_t>(below(static_cast<int>(TextBoxFields.size()))),
                         numberToType()));
        } else {
            anyBoxEvent();
        }
    }

    // Collects the events that the chosen group of boxes answers, then draws one of them and a box
    // index within the group. With none to draw from it queues nothing, and next plans again.
    void anyBoxEvent() {
        const auto boxes = static_cast<std::uint8_t>(below(static_cast<int>(PictureBoxEvents.size())));
        std::vector<std::uint8_t> events;
        for (std::size_t which = 0; which < BoxEventNames.size(); ++which) {
            if (answered(boxes, which)) {
                events.push_back(static_cast<std::uint8_t>(which));
            }
        }
        if (!events.empty()) {
            queue(boxEvent(boxes, events[static_cast<std::size_t>(below(static_cast<int>(events.size())))],
                           below(PictureBoxEvents[boxes].count)));
        }
    }

    void chooseNumber() {
        switch (below(4)) {
            case 0:
                queue(clickOn(Command(9)));
                break;
            case 1:
                queue(clickOn(chance(0.5) ? Command(3) : Command(4)));
                break;
            default:
                queue(typing(numberToType()));
                break;
        }
    }

    // Rewrites digits, signs and the point as their full-width forms and leaves other characters
    // alone. It is the reverse of what narrowed does in the reference reader.
    static std::string fullWidth(std::string_view ascii) {
        std::string out;
        for (const char ch : ascii) {
            if (ch >= '0' && ch <= '9') {
                out += "０";
                // The full-width digits are consecutive and differ only in their last UTF-8 byte,
                // so adding 7 to the last byte of "０" gives "７".
                out.back() = static_cast<char>(out.back() + (ch - '0'));
            } else if (ch == '-') {
                out += "－";
            } else if (ch == '+') {
                out += "＋";
            } else if (ch == '.') {
                out += "．";
            } else {
                out += ch;
            }
        }
        return out;
    }

    // What a player might type: mostly problem numbers, in either width, with or without blanks, and also
    // fractions, numbers out of range or beyond any integer type, and junk.
    std::string numberToType() {
        // Not all of these are refused: "1e2" is problem 100 and the zero-padded 42 is problem 42.
        // "0.5" is a tie that goes to 0 and "100.6" rounds to 101, so both are refused, while
        // "1e309" and "1e-400" do not fit a double at all.
        static constexpr const char* outOfRange[] = {"0",
                                                     "101",
                                                     "-5",
                                                     "-0",
                                                     "32767",
                                                     "32768",
                                                     "65536",
                                                     "-32769",
                                                     "2147483648",
                                                     "1e308",
                                                     "1e309",
                                                     "-1e309",
                                                     "1e-400",
                                                     "4.9e-324",
                                                     "0.5",
                                                     "100.6",
                                                     "0.4999999999999999",
                                                     "1e2",
                                                     "1E2",
                                                     "5e-1",
                                                     "00000000000000000000000000042",
                                                     "99999999999999999999999"};
        // The reference reader takes none of these as a number. Among them are a blank between
        // digits, a full-width exponent letter, a cut-off multi-byte character and a trailing
        // newline, which does not count as a blank.
        static constexpr const char* junk[] = {"",     " ",        "\t",     "abc", "12a",    "1 2",
                                               "--5",  "+-5",      "-",      ".",   "inf",    "-nan",
                                               "0x10", "1e",       "1,5",    "三",  "１ｅ２", "\xEF\xBC",
                                               "\xFF", "\xC3\xA9", "\u3000", "1\n", "+.",     "e5"};
        // Some pieces are single bytes, so a random string can hold broken UTF-8 as well as odd
        // mixtures of valid signs and digits.
        static constexpr const char* pieces[] = {"0",  "1",      "5", "9",    ".",    "-",
                                                 "+",  "e",      " ", "\t",   "１",   "．",
                                                 "－", "\u3000", "x", "\xEF", "\xBC", "\x8B"};
        std::string text;
        // Half of the texts are plain problem numbers; full-width numbers, fractions, limits, junk
        // and random pieces get a tenth each.
        const int roll = below(20);
        if (roll < 10) {
            text = std::to_string(1 + below(100));
        } else if (roll < 12) {
            text = fullWidth(std::to_string(1 + below(100)));
        } else if (roll < 14) {
            static constexpr const char* fractions[] = {".5", ".25", ".75", ".4999", ".5000001", ".0"};
            // Whole parts from 0 to 101 put ties on both edges of the range: 0.5 goes to 0 and is
            // refused, 100.5 goes to 100 and is played.
            text = (chance(0.2) ? "-" : "") + std::to_string(below(102)) + oneOf(fractions);
            if (chance(0.3)) {
                text = fullWidth(text);
            }
        } else if (roll < 16) {
            text = oneOf(outOfRange);
        } else if (roll < 18) {
            text = oneOf(junk);
        } else {
            // Up to eight pieces; a draw of 0 leaves the text empty.
            for (int n = below(9); n > 0; --n) {
                text += oneOf(pieces);
            }
        }
        if (chance(0.15)) {
            static constexpr const char* blanks[] = {" ", "  ", "\t", "\u3000", ""};
            text = std::string(oneOf(blanks)) + text + oneOf(blanks);
        }
        return text;
    }

    std::mt19937_64 rng_;
    std::deque<Event> queued_;
    // Only a starting value: newWindow draws a habit before the first event is planned.
    double slip_ = 0.03;
    bool anything_ = false;
};

struct Tally {
    // Accepted and refused sets are counted apart, so `sets` leaves out the refused ones.
    std::uint64_t windows = 0, sets = 0, refusedSets = 0, completed = 0, lost = 0, placed = 0, misses = 0;
    int longestReading = 0;
};

// What the tally needs to know of the game before an event.
struct Before {
    Colour cell = 0;
    std::int16_t misses = 0;
    bool running = false;

    static Before of(const Game& game, const Event& e) {
        const bool onCell =
            e.isBoxEvent(ControlArray::Picture1, Click) && e.index >= 0 && e.index < CellCount;
        return {onCell ? game.controls.Picture1[static_cast<std::size_t>(e.index)].backColour : 0,
                game.MissCount, game.controls.Timer1.running()};
    }
};

void count(Tally& tally, const Before& before, const Game& after, const Event& e) {
    if (e.isClickOn(Command(1))) {
        (after.controls.Label3 == messages::BadProblemNumber ? tally.refusedSets : tally.sets) += 1;
    }
    if (e.isBoxEvent(ControlArray::Picture1, Click)) {
        tally.placed += before.cell != after.controls.Picture1[static_cast<std::size_t>(e.index)].backColour;
        tally.misses += after.MissCount > before.misses;
        tally.lost += before.misses < MissLimit && after.MissCount == MissLimit;
        tally.completed += before.running && blankCells(after.controls) == 0;
    }
    tally.longestReading = std::max<int>(tally.longestReading, after.ElapsedSeconds);
}

// Plays the events one at a time and checks the rules after each, stopping at the first broken
// one. The result is the exit code of the program: 0 when all went well, otherwise 1.
int run(const Options& options) {
    constexpr std::size_t history = 40;
    RandomPlayer player(options.seed);
    Tally tally;
    std::deque<std::pair<std::uint64_t, std::string>> last;

    auto game = std::make_unique<Game>();
    std::unique_ptr<Invariants> rules;
    const auto openWindow = [&] {
        game = std::make_unique<Game>();
        Form1_Load(*game);
        // Built after the load because the checker copies the loaded state as the one the first
        // event is compared with.
        rules = std::make_unique<Invariants>(*game);
        player.newWindow();
        ++tally.windows;
        // This entry also gives `fail` something to read from last.back() when the load itself
        // breaks a rule, before any event has been played.
        last.emplace_back(0, "-- new window, loaded --");
        return rules->checkLoaded();
    };
    const auto fail = [&](std::uint64_t index, const std::string& broken) {
        std::fprintf(stderr, "soak FAILED: seed %llu, event %llu (%s)\n%s\n",
                     static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(index),
                     last.back().second.c_str(), broken.c_str());
        std::fprintf(stderr, "events leading there (event number: event):\n");
        for (const auto& [at, what] : last) {
            std::fprintf(stderr, "  %llu: %s\n", static_cast<unsigned long long>(at), what.c_str());
        }
        // The number of the failing event becomes the event count of the replay, so the replay
        // ends on the event that broke the rule.
        std::fprintf(stderr, "replay: ayatile_soak --seed %llu --events %llu\n",
                     static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(index));
        return 1;
    };

    // One chance in 40000 before each event, so a run of a million events opens about 25 windows
    // besides the first.
    std::bernoulli_distribution closeWindow(1.0 / 40000);
    // A generator of its own keeps the window draws out of the player's sequence, yet it still
    // depends on the seed alone.
    std::mt19937_64 windowDice(options.seed ^ 0x5eedULL);
    const auto started = std::chrono::steady_clock::now();
    if (const std::string broken = openWindow(); !broken.empty()) {
        return fail(0, broken);
    }
    for (std::uint64_t i = 1; i <= options.events; ++i) {
        if (closeWindow(windowDice)) {
            if (const std::string broken = openWindow(); !broken.empty()) {
                return fail(i, broken);
            }
        }
        const Event e = player.next(*game, rules->problemSet());
        // Recorded before it is applied, so that a failure report includes the event that caused
        // it.
        last.emplace_back(i, describe(e));
        if (last.size() > history) {
            last.pop_front();
        }
        // The order matters: the earlier values are saved, the event is applied, the rules are
        // checked, and only an event that passed is counted.
        const Before before = Before::of(*game, e);
        apply(*game, e);
        if (const std::string broken = rules->check(*game, e); !broken.empty()) {
            return fail(i, broken);
        }
        count(tally, before, *game, e);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf(
        "soak: seed %llu, %llu events in %.1f s: %llu windows, %llu problems set (%llu refused), "
        "%llu games completed, %llu lost in ten misses, %llu colours placed, %llu misses, longest clock "
        "reading %d s\n",
        static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.events),
        seconds, static_cast<unsigned long long>(tally.windows), static_cast<unsigned long long>(tally.sets),
        static_cast<unsigned long long>(tally.refusedSets), static_cast<unsigned long long>(tally.completed),
        static_cast<unsigned long long>(tally.lost), static_cast<unsigned long long>(tally.placed),
        static_cast<unsigned long long>(tally.misses), tally.longestReading);
    // A soak whose player never finishes a game in either way has stopped testing the end of play.
    if (options.events >= 100'000 && (tally.completed == 0 || tally.lost == 0)) {
        // Runs below 100000 events are exempt, as they may be too short to hold both a completed
        // and a lost game.
        std::fprintf(stderr, "soak FAILED: the random player no longer reaches both ends of a game\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace ayatile::soak

// Exits with 2 on a bad command line, which keeps it distinct from the 1 of a failed soak.
int main(int argc, char** argv) {
    ayatile::soak::Options options;
    if (!ayatile::soak::parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seed N] [--events N]\n", argv[0]);
        return 2;
    }
    return ayatile::soak::run(options);
}
