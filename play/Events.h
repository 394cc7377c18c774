#pragma once

#include "palette/SeasonPalettes.h"
#include "play/Game.h"

// One function per event the window answers. Each runs to the end before the next event is taken; the
// window then renders whatever changed in `game.controls` and sounds any new beeps.
namespace ayatile {

// Load of Form1: the clock stops, reads -1 and shows "-1:-1:-1".
void Form1_Load(Game& game);

// Problem setting and the clock.
void Command1_Click(Game& game);  // 問題セット
void Timer1_Timer(Game& game);

// Colour selection and judging.
void Picture2_MouseDown(Game& game, int index);  // index 0 to 9
void Picture2_Click(Game& game, int index);
void Picture1_Click(Game& game, int index);  // index 0 to 80

// Problem number selector.
void Command3_Click(Game& game);  // ▲
void Command4_Click(Game& game);  // ▼
void Command9_Click(Game& game);  // 乱数で問題を選ぶ

// Season buttons: Command5 spring, Command6 summer, Command7 autumn, Command8 winter.
void LoadSeason(Game& game, Season season);
inline void Command5_Click(Game& game) {
    LoadSeason(game, Season::Spring);
}
inline void Command6_Click(Game& game) {
    LoadSeason(game, Season::Summer);
}
inline void Command7_Click(Game& game) {
    LoadSeason(game, Season::Autumn);
}
inline void Command8_Click(Game& game) {
    LoadSeason(game, Season::Winter);
}

// The two show/hide toggles.
void Command2_Click(Game& game);   // 解答を見る
void Command10_Click(Game& game);  // 遊び方

}  // namespace ayatile
