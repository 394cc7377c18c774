#include "play/Clock.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "play/Events.h"

namespace ayatile {

namespace {

int floorDiv(int dividend, int divisor) {
    const int quotient = dividend / divisor;
    return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

void appendField(std::string& text, int value) {
    if (value >= 0) {
        text += ' ';
    }
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), end);
}

}  // namespace

std::string timeTextOf(int seconds) {
    // C++'s % takes the sign of the dividend, which is what the minutes and seconds fields want.
    std::string text;
    appendField(text, floorDiv(seconds, 3600));
    text += ':';
    appendField(text, floorDiv(seconds, 60) % 60);
    text += ':';
    appendField(text, seconds % 60);
    return text;
}

void startClock(Game& game) {
    game.ElapsedSeconds = 0;
    game.controls.Timer1.setInterval(ClockPeriodMs);
}

void stopClock(Game& game) {
    game.controls.Timer1.setInterval(0);
}

void refreshTimeText(Game& game) {
    game.TimeText = timeTextOf(game.ElapsedSeconds);
}

void Form1_Load(Game& game) {
    stopClock(game);
    game.ElapsedSeconds = -1;
    refreshTimeText(game);
    game.controls.Text3 = game.TimeText;
}

void Timer1_Timer(Game& game) {
    // The reading stops at 32767 s (" 9: 6: 7") rather than wrap to a negative time.
    if (game.ElapsedSeconds < std::numeric_limits<std::int16_t>::max()) {
        ++game.ElapsedSeconds;
    }
    refreshTimeText(game);
    game.controls.Text3 = game.TimeText;
}

}  // namespace ayatile
