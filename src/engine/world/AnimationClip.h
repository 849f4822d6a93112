#pragma once
// Procedural animation clips: channels that move one property of a transform below the animated object.
// A channel's value at time t is offset + amplitude * sin(2*pi*(frequency*t + phase)) plus its keyframes
// (linear between keys, held before the first and after the last). Values are added to the rest pose
// the Animator captured: position in local units, rotation in degrees about the local axes, and scale as
// a fraction (0.1 makes that axis 10 % larger).

#include <string>
#include <vector>

namespace Engine {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationChannel {
    // Path of the target below the animated object ("" is the object itself; "Look/ArmLeft"). When the
    // exact path is missing, the first object below with the path's last name is used.
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionY;
    float offset = 0;
    float amplitude = 0;
    float frequency = 0;         // cycles per second
    float phase = 0;             // cycles
    std::vector<Keyframe> keys;  // sorted by time
    // Optional channels animate a part only when the object has it; otherwise a missing part is logged.
    bool optional = false;
    // A wave that comes to rest: from `settleAfter` seconds into the clip its amplitude fades out over
    // `settleSeconds` (0: it never does), so a still scene costs no frames. For clips that do not wrap.
    float settleAfter = 0;
    float settleSeconds = 0;

    float Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    // Seconds; 0 takes the last keyframe's time. A clip of waves only, without a length, never wraps
    // (its length counts as 1 s for exit times).
    float length = 0;
    bool loop = true;
    std::vector<AnimationChannel> channels;

    float Length() const;
    // The clip's local time for a state that has played `elapsed` seconds.
    float WrapTime(float elapsed) const;
};

}  // namespace Engine
