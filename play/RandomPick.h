#pragma once

#include <random>

namespace ayatile {

// The game's pseudo-random source. It is never seeded from outside, so every run of the game draws the same
// sequence.
class RandomPick {
  public:
    // The next value r of the sequence, 0 <= r < 1, from 24 random bits so that it can never round up to 1.
    float next() {
        constexpr float scale = 1.0F / 16777216.0F;  // 2^-24
        return static_cast<float>(engine_() >> 8) * scale;
    }

    friend bool operator==(const RandomPick&, const RandomPick&) = default;

  private:
    // A fixed seed on purpose: every run of the game draws the same sequence of problem numbers.
    std::mt19937 engine_{20061220U};  // NOLINT(bugprone-random-generator-seed)
};

}  // namespace ayatile
