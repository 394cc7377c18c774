#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "bank/ProblemBank.h"
#include "palette/SeasonPalettes.h"
#include "play/Game.h"
#include "play/Messages.h"
#include "tests/support/PlayScript.h"
#include "tests/support/ReferenceNumber.h"

// The rules of play as checks on one event at a time. The checker keeps what it saw before the event and
// works out, from the rules alone, what the event may change; everything else must stay as it was.
namespace ayatile::soak {

// The checks keep their own copy of the block-line colour rather than the game's, so that a change to the
// game's constant shows up here as a broken rule.
inline constexpr Colour BlockLineColour = 0x00FFC0C0;
inline constexpr std::int16_t LongestReading = 32767;

// The bank as every fill leaves it.
inline const ProblemBank& builtInBank() {
    static const ProblemBank bank = [] {
        ProblemBank filled;
        FillProblemBank(filled);
        return filled;
    }();
    return bank;
}

// What a state holds in its bank. The checks never copy a bank: each state only names its content, and the
// game's own bank is held against the built-in one where it stands.
enum class BankHolds : std::uint8_t { Nothing, BuiltInProblems, OtherContent };

inline BankHolds bankHolds(const ProblemBank& bank) {
    static const ProblemBank empty;
    return bank == empty           ? BankHolds::Nothing
           : bank == builtInBank() ? BankHolds::BuiltInProblems
                                   : BankHolds::OtherContent;
}

inline std::string describe(BankHolds holds) {
    switch (holds) {
        case BankHolds::Nothing:
            return "empty";
        case BankHolds::BuiltInProblems:
            return "the built-in problems";
        case BankHolds::OtherContent:
            break;
    }
    return "other content";
}

// Stands in for any value in a braced list, so that the number of fields of an aggregate can be counted.
struct AnyField {
    template <typename T>
    operator T() const;  // NOLINT(google-explicit-constructor): converts to every field's type on purpose
};

template <typename T, typename... Fields>
constexpr std::size_t fieldCount() {
    if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
        return fieldCount<T, Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

// A state of the game as the checks keep it: every field but the bank (left empty), and what the bank held.
struct Seen {
    Game game;
    BankHolds bank = BankHolds::Nothing;

    friend bool operator==(const Seen&, const Seen&) = default;
};

// Every field of `from` but its bank, into `to`, whose bank stays as it is.
inline void copyAllButTheBank(Game& to, const Game& from) {
    static_assert(fieldCount<Game>() == 10,
                  "a new field of Game must be copied here and listed in differences");
    to.controls = from.controls;
    to.SelectedPaletteIndex = from.SelectedPaletteIndex;
    to.MissCount = from.MissCount;
    to.BlankCount = from.BlankCount;
    to.ElapsedSeconds = from.ElapsedSeconds;
    to.TimeText = from.TimeText;
    to.random = from.random;
    to.Given = from.Given;
    to.beeps = from.beeps;
}

// " h: m: s", each field of 0 or more after one blank, a negative one with its minus sign.
inline std::string expectedTimeText(int seconds) {
    const auto floorDiv = [](int a, int b) { return a / b - ((a % b != 0 && a < 0) ? 1 : 0); };
    const auto field = [](int v) { return (v >= 0 ? " " : "") + std::to_string(v); };
    return field(floorDiv(seconds, 3600)) + ":" + field(floorDiv(seconds, 60) % 60) + ":" +
           field(seconds % 60);
}

inline std::string hex(Colour c) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "&H%08X&", static_cast<unsigned>(c));
    return text.data();
}

// The first few differences between what the rules allow and what the game holds, one per line. Every
// field of the game is covered: one that has no line of its own here still shows as the last line.
inline std::string differences(const Seen& wantSeen, const Seen& gotSeen) {
    const Game& want = wantSeen.game;
    const Game& got = gotSeen.game;
    std::string out;
    int shown = 0;
    bool listed = false;
    const auto note = [&](const std::string& what, const std::string& w, const std::string& g) {
        if (w != g) {
            listed = true;
            if (shown++ < 8) {
                out += "  " + what + ": expected " + w + ", found " + g + "\n";
            }
        }
    };
    const auto yesNo = [](bool b) -> std::string { return b ? "yes" : "no"; };
    const auto boxes = [&](std::string_view name, const auto& w, const auto& g) {
        for (std::size_t k = 0; k < w.size(); ++k) {
            const std::string at = std::string(name) + "(" + std::to_string(k) + ")";
            note(at + " colour", hex(w[k].backColour), hex(g[k].backColour));
            note(at + " visible", yesNo(w[k].visible), yesNo(g[k].visible));
        }
    };
    const Controls& wc = want.controls;
    const Controls& gc = got.controls;
    boxes("Picture1", wc.Picture1, gc.Picture1);
    boxes("Picture2", wc.Picture2, gc.Picture2);
    boxes("Picture3", wc.Picture3, gc.Picture3);
    boxes("Picture5", wc.Picture5, gc.Picture5);
    boxes("Picture6", wc.Picture6, gc.Picture6);
    note("Text1", quotedText(wc.Text1), quotedText(gc.Text1));
    note("Text2", quotedText(wc.Text2), quotedText(gc.Text2));
    note("Text3", quotedText(wc.Text3), quotedText(gc.Text3));
    note("Label3", quotedText(wc.Label3), quotedText(gc.Label3));
    note("Label10 visible", yesNo(wc.Label10Visible), yesNo(gc.Label10Visible));
    note("Command10 caption", quotedText(wc.Command10Caption), quotedText(gc.Command10Caption));
    note("Timer1 interval", std::to_string(wc.Timer1.interval), std::to_string(gc.Timer1.interval));
    note("Timer1 restarts", std::to_string(wc.Timer1.writes), std::to_string(gc.Timer1.writes));
    if (wc != gc && !listed) {
        note("controls", "as the rules make them", "another difference");
    }
    note("SelectedPaletteIndex", std::to_string(want.SelectedPaletteIndex),
         std::to_string(got.SelectedPaletteIndex));
    note("MissCount", std::to_string(want.MissCount), std::to_string(got.MissCount));
    note("BlankCount", std::to_string(want.BlankCount), std::to_string(got.BlankCount));
    note("ElapsedSeconds", std::to_string(want.ElapsedSeconds), std::to_string(got.ElapsedSeconds));
    note("TimeText", quotedText(want.TimeText), quotedText(got.TimeText));
    for (std::size_t k = 0; k < want.Given.size(); ++k) {
        note("Given(" + std::to_string(k) + ")", yesNo(want.Given[k]), yesNo(got.Given[k]));
    }
    note("ProblemBank", describe(wantSeen.bank), describe(gotSeen.bank));
    if (want.random != got.random) {
        note("random source", "as many draws as the rules make", "another state");
    }
    note("beeps", std::to_string(want.beeps), std::to_string(got.beeps));
    if (wantSeen != gotSeen && !listed) {
        out += "  other window-level variables differ\n";
    }
    return out;
}

class Invariants {
  public:
    // `game` has just been created and loaded.
    explicit Invariants(const Game& game) : bank_(&builtInBank()) {
        for (Seen* state : {&seen_[0], &seen_[1], &want_}) {
            copyAllButTheBank(state->game, game);
            state->bank = bankHolds(game.Bank);
        }
    }

    // True once a set has started a game in this window.
    bool problemSet() const { return problemSet_; }

    // The state of a window that has just been loaded; empty when it holds, otherwise what is wrong.
    std::string checkLoaded() const {
        const Game& loaded = seen_[latest_].game;
        const Controls& c = loaded.controls;
        if (c.Timer1.running() || loaded.ElapsedSeconds != -1 || c.Text3 != "-1:-1:-1" ||
            loaded.TimeText != "-1:-1:-1") {
            return "after the load the clock must be stopped at -1 and show \"-1:-1:-1\"";
        }
        return general(loaded, loaded, nullptr);
    }

    // Checks `game` after `e` against the state seen after the previous event. Empty when every rule holds,
    // otherwise what is wrong.
    std::string check(const Game& game, const Event& e) {
        // The two states take turns, and the expected state is reused, so that no event allocates a game;
        // no bank is copied, the game's own is only compared with the built-in one.
        const Seen& before = seen_[latest_];
        latest_ ^= 1U;
        Seen& after = seen_[latest_];
        copyAllButTheBank(after.game, game);
        after.bank = bankHolds(game.Bank);
        copyAllButTheBank(want_.game, before.game);
        want_.bank = before.bank;
        std::string broken = expect(before.game, after, e, want_);
        if (broken.empty()) {
            broken = general(before.game, after.game, &e);
        }
        if (broken.empty() && want_ != after) {
            broken =
                "the game after the event is not what the rules make of it:\n" + differences(want_, after);
        }
        return broken;
    }

  private:
    friend struct ExpectedEffect;
    friend constexpr auto expectedEffects();

    // Works out in `want` what the rules make of `e`; returns what is wrong when the game's answer cannot be
    // one the rules allow at all. The rules are looked up by the event's number, which the event table
    // gives with the control that raises it, so that a control wired to the wrong handler shows as a
    // broken rule. Every event has its expectation (the build checks it below the class); one that had
    // none would fail here rather than be taken as the game answers it.
    std::string expect(const Game& before, const Seen& after, const Event& e, Seen& want);

    // One expectation per event: what the rules make of it, in `want`.
    std::string expectSeason(const Game&, const Seen&, const Event& e, Seen& want) {
        const ControlId button = ButtonEvents.at(e.control).control;
        for (const SeasonFacts& season : Seasons) {
            if (button == Command(season.button)) {
                for (std::size_t k = 0; k < PaletteSize; ++k) {
                    want.game.controls.Picture2[k].backColour = season.palette[k];
                }
                return {};
            }
        }
        return describe(e) + " is no season's button";
    }

    std::string expectUp(const Game& before, const Seen& after, const Event&, Seen& want) {
        return expectStep(before, after.game, true, want.game);
    }
    std::string expectDown(const Game& before, const Seen& after, const Event&, Seen& want) {
        return expectStep(before, after.game, false, want.game);
    }

    std::string expectRandomPick(const Game&, const Seen& after, const Event&, Seen& want) {
        const std::string& t = after.game.controls.Text1;
        const std::optional<int> n = referenceProblem(t);
        if (!n || t != std::to_string(*n)) {
            return "the random pick wrote " + quotedText(t) + ", not a whole number from 1 to 100";
        }
        want.game.controls.Text1 = t;
        want.game.random.next();  // one draw of the sequence per pick
        return {};
    }

    std::string expectSetClick(const Game& before, const Seen& after, const Event&, Seen& want) {
        return expectSet(before, after.game, want);
    }

    std::string expectChipsToggle(const Game& before, const Seen&, const Event&, Seen& want) {
        for (ColourBox& chip : want.game.controls.Picture3) {
            chip.visible = !before.controls.Picture3[1].visible;
        }
        return {};
    }

    std::string expectHelpToggle(const Game& before, const Seen&, const Event&, Seen& want) {
        Controls& w = want.game.controls;
        w.Label10Visible = !before.controls.Label10Visible;
        w.Command10Caption = w.Label10Visible ? messages::HelpClose : messages::HelpOpen;
        return {};
    }

    std::string expectPaletteMouseDown(const Game&, const Seen&, const Event& e, Seen& want) {
        if (e.index >= 0 && e.index <= static_cast<int>(SelectedColourWindow)) {
            want.game.SelectedPaletteIndex = static_cast<std::int16_t>(e.index);
        }
        return {};
    }

    std::string expectPaletteClick(const Game& before, const Seen&, const Event&, Seen& want) {
        want.game.controls.Picture2[SelectedColourWindow].backColour =
            before.controls.Picture2[static_cast<std::size_t>(before.SelectedPaletteIndex)].backColour;
        return {};
    }

    std::string expectCellClickEvent(const Game& before, const Seen& after, const Event& e, Seen& want) {
        expectCellClick(before, after.game, e.index, want.game);
        return {};
    }

    // Typing replaces the text of the box typed into, and of that box alone.
    template <std::string Controls::*Box>
    std::string expectTyping(const Game&, const Seen&, const Event& e, Seen& want) {
        want.game.controls.*Box = e.text;
        return {};
    }

    std::string expectTicksEvent(const Game& before, const Seen&, const Event& e, Seen& want) {
        expectTicks(before, e.index, want.game);
        return {};
    }

    static void expectTicks(const Game& before, int count, Game& want) {
        if (before.controls.Timer1.running()) {
            want.ElapsedSeconds =
                static_cast<std::int16_t>(std::min<int>(before.ElapsedSeconds + count, LongestReading));
            want.TimeText = expectedTimeText(want.ElapsedSeconds);
            want.controls.Text3 = want.TimeText;
        }
    }

    static std::string expectStep(const Game& before, const Game& after, bool up, Game& want) {
        const std::optional<double> x = referenceNumber(before.controls.Text1);
        if (!x) {
            // Not a number: the text stays and the press beeps.
            ++want.beeps;
            return {};
        }
        // What the box must read after the step, worked out apart from the game: the sum rounded to 15
        // significant digits of the larger of x and the sum, then to 15 digits of its own; from 1e15 on, and
        // for the wrap to 1 or 100, the number exactly.
        const double next = referenceStepped(*x, up);
        const std::string& t = after.controls.Text1;
        const std::optional<double> read = referenceNumber(t);
        const bool plain = !t.empty() && t == withoutBlanks(t) && t.front() != '+' && t.front() != '.' &&
                           t.find_first_of("\t ") == std::string::npos && !t.starts_with("-.") &&
                           narrowed(t) == t;
        if (!read || *read != next || !plain) {
            std::array<char, 32> number{};
            std::snprintf(number.data(), number.size(), "%.17g", next);
            return std::string(up ? "up" : "down") + " on " + quotedText(before.controls.Text1) + " wrote " +
                   quotedText(t) + ", which is not plain text for " + number.data();
        }
        want.controls.Text1 = t;
        return {};
    }

    std::string expectSet(const Game& before, const Game& after, Seen& wantSeen) {
        Game& want = wantSeen.game;
        Controls& w = want.controls;
        const std::optional<int> n = referenceProblem(before.controls.Text1);
        if (!n) {
            // A number that names no problem leaves the game as it was, beeps and says why.
            w.Label3 = messages::BadProblemNumber;
            ++want.beeps;
            return {};
        }
        if (after.controls.Timer1.writes == before.controls.Timer1.writes) {
            return "a set of problem " + std::to_string(*n) + " did not restart the clock's period";
        }
        problemSet_ = true;
        wantSeen.bank = BankHolds::BuiltInProblems;
        const auto& givens = bank_->GivenTable[static_cast<std::size_t>(*n)].value();
        const auto& answers = bank_->AnswerTable[static_cast<std::size_t>(*n)].value();
        const auto colourOf = [&](std::int16_t value) {
            return before.controls.Picture2[static_cast<std::size_t>(value - 1)].backColour;
        };
        want.MissCount = 0;
        w.Text2 = "0";
        w.Label3 = messages::MissesAllowed;
        want.ElapsedSeconds = 0;
        want.TimeText = " 0: 0: 0";
        w.Text3 = want.TimeText;
        w.Timer1 = {ClockPeriodMs, after.controls.Timer1.writes};
        for (ColourBox& line : w.Picture5) {
            line.backColour = BlockLineColour;
        }
        for (ColourBox& line : w.Picture6) {
            line.backColour = BlockLineColour;
        }
        for (std::size_t k = 0; k < CellCount; ++k) {
            w.Picture3[k] = {colourOf(answers[k]), false};
            w.Picture1[k].backColour = givens[k] == 0 ? BlankColour : colourOf(givens[k]);
            want.Given[k] = givens[k] != 0;
        }
        return {};
    }

    void expectCellClick(const Game& before, const Game& after, int cell, Game& want) const {
        if (!problemSet_ || cell < 0 || cell >= CellCount) {
            return;  // before the first set a click on a cell does nothing at all
        }
        Controls& w = want.controls;
        // How often a stopped timer is told again to stop makes no difference to the window.
        const auto stopClock = [&] {
            w.Timer1.interval = 0;
            w.Timer1.writes = after.controls.Timer1.writes;
        };
        w.Text2 = std::to_string(before.MissCount);
        w.Text3 = before.TimeText;
        if (before.MissCount < MissLimit) {
            const auto k = static_cast<std::size_t>(cell);
            const Controls& b = before.controls;
            if (b.Picture3[k].backColour == b.Picture2[SelectedColourWindow].backColour &&
                b.Picture1[k].backColour == BlankColour) {
                w.Picture1[k].backColour =
                    b.Picture2[static_cast<std::size_t>(before.SelectedPaletteIndex)].backColour;
            } else {
                ++want.beeps;
                ++want.MissCount;
                w.Text2 = std::to_string(want.MissCount);
                if (want.MissCount >= MissLimit) {
                    w.Label3 = messages::TooManyMisses;
                    stopClock();
                    w.Text3.clear();
                }
            }
        }
        want.BlankCount = static_cast<std::int16_t>(blankCells(w));
        if (want.BlankCount == 0) {
            want.TimeText = expectedTimeText(want.ElapsedSeconds);
            w.Label3 =
                std::string(messages::SolvedBefore) + want.TimeText + std::string(messages::SolvedAfter);
            stopClock();
            w.Text3.clear();
            ++want.beeps;
        }
    }

    // The rules that hold after every event, whatever it was; `e` is null for the state after the load.
    std::string general(const Game& before, const Game& after, const Event* e) const {
        const Controls& b = before.controls;
        const Controls& a = after.controls;
        if (after.MissCount < 0 || after.MissCount > MissLimit) {
            return "MissCount " + std::to_string(after.MissCount) + " is outside 0 to 10";
        }
        if (after.beeps < before.beeps) {
            return "the beep count went down";
        }
        for (const ColourBox& chip : a.Picture3) {
            if (chip.visible != a.Picture3[0].visible) {
                return "some answer chips are shown and others hidden";
            }
        }
        const bool set = e != nullptr && e->isClickOn(Command(1)) && referenceProblem(b.Text1);
        for (std::size_t k = 0; k < CellCount && !set; ++k) {
            const Colour was = b.Picture1[k].backColour;
            const Colour now = a.Picture1[k].backColour;
            if (was != BlankColour && was != DefaultBoxColour && now == BlankColour) {
                return "cell " + std::to_string(k) + " went from " + hex(was) +
                       " back to blank without a set";
            }
            if (was == BlankColour && now != BlankColour) {
                bool inPalette = false;
                for (const ColourBox& box : a.Picture2) {
                    inPalette = inPalette || box.backColour == now;
                }
                if (!inPalette) {
                    return "cell " + std::to_string(k) + " took " + hex(now) + ", which no palette box holds";
                }
            }
        }
        const int blanks = blankCells(a);
        const bool inPlay = problemSet_ && after.MissCount < MissLimit && blanks > 0;
        if (a.Timer1.running() != inPlay) {
            return std::string("the clock is ") + (a.Timer1.running() ? "running" : "stopped") + " while " +
                   (inPlay ? "a game is in play" : "no game is in play");
        }
        if (problemSet_ && e != nullptr && e->isBoxEvent(ControlArray::Picture1, Click)) {
            if (a.Text2 != std::to_string(after.MissCount)) {
                return "after a click on a cell Text2 shows " + quotedText(a.Text2) + " while MissCount is " +
                       std::to_string(after.MissCount);
            }
            const bool announced = a.Label3.starts_with(messages::SolvedBefore);
            if (announced != (blanks == 0)) {
                return announced ? "completion announced with blank cells left"
                                 : "no blank cell is left but completion was not announced";
            }
        }
        return {};
    }

    std::array<Seen, 2> seen_;  // the states after the last two events; seen_[latest_] is the newer
    std::size_t latest_ = 0;
    Seen want_;
    const ProblemBank* bank_ = nullptr;
    bool problemSet_ = false;
};

// What the rules make of an event, by the event's number in the event table.
struct ExpectedEffect {
    EventId id;
    std::string (Invariants::*expect)(const Game& before, const Seen& after, const Event& e, Seen& want);
};

// The checks' own statement of which event does what: the buttons by their numbers, every other event by
// the number the event table gives it. The season buttons come from the seasons' rows.
constexpr auto expectedEffects() {
    // clang-format off
    constexpr std::array plain{
        ExpectedEffect{1,       &Invariants::expectSetClick},                        // Command1 問題セット
        ExpectedEffect{2,       &Invariants::expectChipsToggle},                     // Command2 解答を見る
        ExpectedEffect{3,       &Invariants::expectUp},                              // Command3 ▲
        ExpectedEffect{4,       &Invariants::expectDown},                            // Command4 ▼
        ExpectedEffect{9,       &Invariants::expectRandomPick},                      // Command9 乱数で問題を選ぶ
        ExpectedEffect{10,      &Invariants::expectHelpToggle},                      // Command10 遊び方
        ExpectedEffect{32,      &Invariants::expectCellClickEvent},                  // Picture1 Click
        ExpectedEffect{33,      &Invariants::expectPaletteMouseDown},                // Picture2 MouseDown
        ExpectedEffect{34,      &Invariants::expectPaletteClick},                    // Picture2 Click
        ExpectedEffect{35,      &Invariants::expectTyping<&Controls::Text1>},        // typing into Text1
        ExpectedEffect{36,      &Invariants::expectTyping<&Controls::Text2>},        // typing into Text2
        ExpectedEffect{37,      &Invariants::expectTyping<&Controls::Text3>},        // typing into Text3
        ExpectedEffect{TicksId, &Invariants::expectTicksEvent},                      // Timer1
    };
    // clang-format on
    std::array<ExpectedEffect, plain.size() + SeasonCount> all{};
    std::size_t n = 0;
    for (const ExpectedEffect& effect : plain) {
        all[n++] = effect;
    }
    for (const SeasonFacts& season : Seasons) {
        all[n++] = {static_cast<EventId>(season.button), &Invariants::expectSeason};
    }
    return all;
}

inline constexpr auto ExpectedEffects = expectedEffects();

// Every event of the table has one expectation, and every expectation is for an event the table has.
constexpr bool everyEventExpected() {
    std::size_t events = 0;
    for (const EventId id : EveryEventId) {
        if (id == NoEvent) {
            continue;
        }
        ++events;
        std::size_t found = 0;
        for (const ExpectedEffect& effect : ExpectedEffects) {
            found += effect.id == id ? 1 : 0;
        }
        if (found != 1) {
            return false;
        }
    }
    return events + 1 == ExpectedEffects.size();  // and the clock's tick
}
static_assert(everyEventExpected(),
              "each event of the event table needs its expected effect in ExpectedEffects, and only those");

inline std::string Invariants::expect(const Game& before, const Seen& after, const Event& e, Seen& want) {
    for (const ExpectedEffect& effect : ExpectedEffects) {
        if (effect.id == e.id()) {
            return (this->*effect.expect)(before, after, e, want);
        }
    }
    return describe(e) + " has no expected effect in the checks";
}

}  // namespace ayatile::soak
