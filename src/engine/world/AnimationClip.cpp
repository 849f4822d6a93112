/*
 * Samples animation values over time. A channel's value is its offset plus an optional sine wave
 * plus interpolated keys; WrapTime turns elapsed time into the time to sample at. Keys must be
 * sorted by time, since the first and last are taken as the ends.
 */
#include "engine/world/AnimationClip.h"

#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float AnimationChannel::Evaluate(float time) const {
    float value = offset;
    // With settleAfter 2 and settleSeconds 4 the wave is full until 2, at 0.75 at time 3 and gone
    // from 6 on.
    const float fade = settleSeconds > 0 ? Clamp01(1 - (time - settleAfter) / settleSeconds) : 1.0f;
    if (amplitude != 0 && fade > 0) {
        value += fade * amplitude * std::sin(2 * Pi * (frequency * time + phase));
    }
    if (keys.empty()) {
        return value;
    }
    if (time <= keys.front().time) {
        return value + keys.front().value;
    }
    if (time >= keys.back().time) {
        return value + keys.back().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time <= b.time) {
            float span = b.time - a.time;
            float t = span > 0 ? (time - a.time) / span : 1.0f;
            return value + Lerp(a.value, b.value, t);
        }
    }
    return value + keys.back().value;
}

float AnimationClip::Length() const {
    if (length > 0) {
        return length;
    }
    float last = 0;
    for (const AnimationChannel& c : channels) {
        if (!c.keys.empty()) {
            last = std::max(last, c.keys.back().time);
        }
    }
    // Never zero, so WrapTime can divide by it.
    return last > 0 ? last : 1.0f;
}

float AnimationClip::WrapTime(float elapsed) const {
    const bool keyed = std::any_of(channels.begin(), channels.end(),
                                   [](const AnimationChannel& c) { return !c.keys.empty(); });
    if (length <= 0 && !keyed) {
        // Pure waves have no natural end: wrapping them at an arbitrary length would make them jump.
        return std::max(0.0f, elapsed);
    }
    const float len = Length();
    if (!loop) {
        return std::min(elapsed, len);
    }
    float t = std::fmod(elapsed, len);
    // fmod keeps the sign: -0.5 in a clip of length 2 becomes 1.5.
    return t < 0 ? t + len : t;
}

}  // namespace Engine
