/*
 * Counts beeps in the game state; nothing is sounded here.
 */
#pragma once

#include "play/Game.h"

namespace ayatile {

inline void beep(Game& game) {
    ++game.beeps;
}

}  // namespace ayatile
