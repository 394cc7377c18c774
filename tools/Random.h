#pragma once

#include <cstdint>

namespace ayatile::tools {

// xoshiro256** seeded through splitmix64: a fixed sequence for a given seed on every platform and library,
// which the generator needs to remake the bank byte for byte.
class Random {
  public:
    explicit Random(std::uint64_t seed) {
        for (auto& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // A value from 0 to bound - 1 (bound at least 1).
    std::uint32_t Below(std::uint32_t bound) {
        return static_cast<std::uint32_t>(((Next() >> 32) * bound) >> 32);
    }

    template <typename T, std::size_t N>
    void Shuffle(T (&items)[N], std::size_t count) {
        for (std::size_t i = count; i > 1; --i) {
            const std::size_t j = Below(static_cast<std::uint32_t>(i));
            const T swap = items[i - 1];
            items[i - 1] = items[j];
            items[j] = swap;
        }
    }

  private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state_[4];
};

}  // namespace ayatile::tools
