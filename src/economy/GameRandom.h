#pragma once
// The game's random numbers (drone spawns, lifetimes, flight angles, loot): one generator per runtime, so a
// simulation or a test can seed it and replay the same game.

#include <cstdint>
#include <random>

namespace Brisko::Utils {

class GameRandom {
public:
    static void Seed(uint32_t seed);
    // Uniform in [min, max] (both included; max below min gives min).
    static float Range(float min, float max);
    // Uniform in [min, max) (max excluded); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();

private:
    static std::mt19937& Generator();
};

}  // namespace Brisko::Utils
