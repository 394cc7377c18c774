#pragma once

#include <string>

#include "play/Game.h"

// The elapsed-time clock: ElapsedSeconds counted by Timer1 once a second while a game is in play.
namespace ayatile {

// hours ":" minutes ":" seconds, each field with one leading blank when it is 0 or more (" 0: 1: 5");
// -1 gives "-1:-1:-1".
std::string timeTextOf(int seconds);

void startClock(Game& game);  // reading 0, ticking once a second from now
void stopClock(Game& game);   // ElapsedSeconds keeps its value
void refreshTimeText(Game& game);

}  // namespace ayatile
