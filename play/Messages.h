#pragma once

#include <string_view>

namespace ayatile::messages {

inline constexpr std::string_view MissesAllowed = "お手つきは１０回までです。";
inline constexpr std::string_view TooManyMisses = "お手つきを１０回したのでやり直しです。";
inline constexpr std::string_view SolvedBefore = "正解です。時間は";
inline constexpr std::string_view SolvedAfter = "でした。";
inline constexpr std::string_view BadProblemNumber = "問題番号は１から１００までです。";

// The help button's three captions. At start-up a wide blank (U+3000) stands between the two words; once the
// panel has been hidden and shown again it is an ordinary blank (U+0020). Both are the game's own captions:
// do not make them alike.
inline constexpr std::string_view HelpCloseAtStart = "遊び方　閉じる";
inline constexpr std::string_view HelpOpen = "遊び方";
inline constexpr std::string_view HelpClose = "遊び方 閉じる";

}  // namespace ayatile::messages
