#include <cmath>
#include <optional>

#include "play/Beep.h"
#include "play/Events.h"
#include "play/NumberText.h"

namespace ayatile {

namespace {

constexpr double FirstProblem = 1.0;
constexpr double LastProblem = ProblemCount;

// Text that is no number is left as it is; the beep tells the player the press did nothing.
template <typename Step>
void stepNumber(Game& game, Step step) {
    const std::optional<double> number = readNumber(game.controls.Text1);
    if (!number) {
        beep(game);
        return;
    }
    game.controls.Text1 = step(*number);
}

}  // namespace

void Command3_Click(Game& game) {
    stepNumber(game, [](double x) { return x >= LastProblem ? numberText(FirstProblem) : stepText(x, 1.0); });
}

void Command4_Click(Game& game) {
    stepNumber(game,
               [](double x) { return x <= FirstProblem ? numberText(LastProblem) : stepText(x, -1.0); });
}

void Command9_Click(Game& game) {
    const float r = game.random.next();
    const float pick = std::floor(r * static_cast<float>(ProblemCount) + 1.0F);
    game.controls.Text1 = numberText(pick);
}

}  // namespace ayatile
