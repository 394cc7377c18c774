// The readers of the problem number box on any bytes at all. The input is the text of Text1; on it the game
// must agree with an independent reading of the rules, and set, up, down and the random pick must each
// answer as the rules say, both in a fresh window and in the middle of a game; a step writes tidy text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/Events.h"
#include "play/NumberText.h"
#include "tests/fuzz/Failure.h"
#include "tests/support/Invariants.h"
#include "tests/support/PlayScript.h"

namespace ayatile::fuzz {
namespace {

using soak::Event;

struct Window {
    Game game;
    soak::Invariants rules;

    explicit Window(const std::vector<Event>& script) : game(loaded()), rules(game) {
        if (const std::string broken = rules.checkLoaded(); !broken.empty()) {
            fail(broken);
        }
        for (const Event& e : script) {
            play(e);
        }
    }

    void play(const Event& e) {
        soak::apply(game, e);
        if (const std::string broken = rules.check(game, e); !broken.empty()) {
            fail(soak::describe(e) + " on Text1 " + soak::quotedText(game.controls.Text1) + ": " + broken);
        }
    }

    static Game loaded() {
        Game game;
        Form1_Load(game);
        return game;
    }
};

// Problem 7 in summer with two colours placed, one miss, a minute on the clock and the answers shown.
std::vector<Event> gameInProgress() {
    std::vector<Event> script = {soak::clickOn("Command6"), soak::typing("7"), soak::clickOn("Command1"),
                                 soak::ticks(60), soak::clickOn("Command2")};
    Game probe = Window(script).game;
    for (int placed = 0; placed < 2; ++placed) {
        for (const Event& e : soak::rightPlacement(probe, 0)) {
            soak::apply(probe, e);
            script.push_back(e);
        }
    }
    script.push_back(soak::cellClick(0));  // cell 0 holds a colour by now: a miss
    return script;
}

// What a step from `from` writes, as a player reads it: at most 15 significant digits where both numbers
// lie below 1e15 in size, and no fraction that ends in a zero or in a bare point. The value alone cannot
// show this: "0.20000000000000001" reads as 0.2.
std::string untidy(double from, const std::string& written) {
    const std::string mantissa = written.substr(0, written.find_first_of("eE"));
    std::string digits;
    for (const char ch : mantissa) {
        if (ch >= '0' && ch <= '9') {
            digits += ch;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t last = digits.find_last_not_of('0');
    const std::size_t significant = first == std::string::npos ? 0 : last - first + 1;
    const std::optional<double> read = readNumber(written);
    if (read && std::fabs(from) < 1e15 && std::fabs(*read) < 1e15 && significant > 15) {
        return "more than 15 significant digits";
    }
    if (mantissa.find('.') != std::string::npos && (mantissa.back() == '0' || mantissa.back() == '.')) {
        return "a fraction with a trailing zero or point";
    }
    return {};
}

bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || (*a == *b && std::signbit(*a) == std::signbit(*b)));
}

}  // namespace
}  // namespace ayatile::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ayatile;
    using namespace ayatile::fuzz;
    static const Window fresh({});
    static const Window playing(gameInProgress());

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!sameNumber(readNumber(text), soak::referenceNumber(text))) {
        fail("readNumber and the rules read " + soak::quotedText(text) + " differently");
    }
    if (problemNumberOf(text) != soak::referenceProblem(text)) {
        fail("problemNumberOf and the rules take " + soak::quotedText(text) + " for different problems");
    }
    for (const Window* start : {&fresh, &playing}) {
        // Set, up, down and the random pick.
        for (const std::string_view button : {"Command1", "Command3", "Command4", "Command9"}) {
            Window window = *start;
            window.play(soak::typing(text));
            window.play(soak::clickOn(button));
            const bool up = button == "Command3";
            const bool stepped = up || button == "Command4";
            const std::string& written = window.game.controls.Text1;
            if (stepped && readNumber(text) && !readNumber(written)) {
                fail("the game cannot read back " + soak::quotedText(written) + ", written by a step from " +
                     soak::quotedText(text));
            }
            if (const std::optional<double> from = readNumber(text); stepped && from) {
                if (const std::string fault = untidy(*from, written); !fault.empty()) {
                    fail("a step from " + soak::quotedText(text) + " wrote " + soak::quotedText(written) +
                         ": " + fault);
                }
                if (readNumber(written) != soak::referenceStepped(*from, up)) {
                    fail("a step from " + soak::quotedText(text) + " wrote " + soak::quotedText(written) +
                         ", not the number the rules work out");
                }
            }
        }
    }
    return 0;
}
