#include "economy/GameRandom.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace Brisko::Utils {

namespace {

struct RandomState {
    std::mt19937 engine{std::random_device{}()};
};

}  // namespace

std::mt19937& GameRandom::Generator() {
    return Engine::RuntimeLocal<RandomState>().engine;
}

void GameRandom::Seed(uint32_t seed) {
    Generator().seed(seed);
}

float GameRandom::Range(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    // Closed interval: the float distribution is half-open, so the top is reached through the next float.
    std::uniform_real_distribution<float> distribution(min, std::nextafter(max, max + 1.0f));
    return std::min(distribution(Generator()), max);
}

int GameRandom::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(Generator());
}

float GameRandom::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace Brisko::Utils
