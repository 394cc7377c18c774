// The readers of the problem number box on any bytes at all. The input is the text of Text1; on it the game
// must agree with an independent reading of the rules, and set, up, down and the random pick must each
// answer as the rules say, both in a fresh window and in the middle of a game.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/Events.h"
#include "play/NumberText.h"
#include "tests/fuzz/Failure.h"
#include "tests/soak/Invariants.h"
#include "tests/soak/PlayScript.h"

namespace ayatile::fuzz {
namespace {

using soak::Event;
using soak::EventKind;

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
            fail(soak::describe(e) + " on Text1 " + soak::quoted(game.controls.Text1) + ": " + broken);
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
    std::vector<Event> script = {soak::event(EventKind::Summer), soak::typing("7"),
                                 soak::event(EventKind::SetProblem), soak::event(EventKind::Ticks, 60),
                                 soak::event(EventKind::AnswerToggle)};
    Game probe = Window(script).game;
    for (int placed = 0; placed < 2; ++placed) {
        for (const Event& e : soak::rightPlacement(probe, 0)) {
            soak::apply(probe, e);
            script.push_back(e);
        }
    }
    script.push_back(soak::event(EventKind::CellClick, 0));  // cell 0 holds a colour by now: a miss
    return script;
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
        fail("readNumber and the rules read " + soak::quoted(text) + " differently");
    }
    if (problemNumberOf(text) != soak::referenceProblem(text)) {
        fail("problemNumberOf and the rules take " + soak::quoted(text) + " for different problems");
    }
    for (const Window* start : {&fresh, &playing}) {
        for (const EventKind kind :
             {EventKind::SetProblem, EventKind::StepUp, EventKind::StepDown, EventKind::RandomNumber}) {
            Window window = *start;
            window.play(soak::typing(text));
            window.play(soak::event(kind));
            const bool stepped = kind == EventKind::StepUp || kind == EventKind::StepDown;
            if (stepped && readNumber(text) && !readNumber(window.game.controls.Text1)) {
                fail("the game cannot read back " + soak::quoted(window.game.controls.Text1) +
                     ", written by a step from " + soak::quoted(text));
            }
        }
    }
    return 0;
}
