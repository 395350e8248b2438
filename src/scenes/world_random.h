#pragma once
// The city's own random numbers: a PCG32 generator with integer-exact maths, so the same
// seed builds the same city on every compiler and library (the standard distributions
// are allowed to differ between libraries).

#include <cstdint>

namespace bv::scenes {

class WorldRandom {
public:
    explicit WorldRandom(uint64_t seed) {
        Next();
        state_ += seed;
        Next();
    }

    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    /// Uniform integer in [lo, hi].
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    bool Chance(float p) { return Unit() < p; }

private:
    uint64_t state_ = 0;
};

}  // namespace bv::scenes
