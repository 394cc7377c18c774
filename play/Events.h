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

// A season's button: its nine colours into palette boxes 0 to 8. Which button loads which season is in
// the season's row of Seasons; the event lists wire each button to it.
void LoadSeason(Game& game, Season season);

// The two show/hide toggles.
void Command2_Click(Game& game);   // 解答を見る
void Command10_Click(Game& game);  // 遊び方

}  // namespace ayatile
