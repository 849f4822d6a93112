#pragma once
// Compares a rendering with a committed golden PNG. The actual picture always goes to
// <build>/artifacts/render/<name>.png (and <name>-diff.png on a mismatch) for a person to look at.

#include "engine/render/Image.h"

#include <string>

namespace Engine::Testing {

struct GoldenResult {
    bool passed = false;
    std::string message;
};

// A pixel differs when a channel is more than channelTolerance away; the picture passes when at most
// maxDifferentFraction of its pixels differ. A missing golden is written from the actual picture and
// the check fails, saying how to accept it; BRISKO_UPDATE_GOLDEN=1 rewrites goldens that differ.
GoldenResult CompareWithGolden(const Image& actual, const std::string& name, int channelTolerance = 6,
                               double maxDifferentFraction = 0.001);

}  // namespace Engine::Testing
