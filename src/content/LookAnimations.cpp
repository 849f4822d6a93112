/*
 * Builds the animator controllers of characters and drones out of clips whose channels all address
 * the look object by its path. Wave and Keys make the channels, Clip bundles them into a state's
 * animation, and When links states through a parameter. The constants from the header name both
 * the states and the parameters that switch them, so the two must stay equal for the transitions
 * to find their targets. Each call makes a new controller and hands it out as const.
 */
#include "content/LookAnimations.h"

#include <string_view>
#include <utility>

namespace Brisko::Content::LookAnimations {

namespace {

using Engine::AnimatedProperty;
using Engine::AnimationChannel;
using Engine::AnimationClip;

// With amplitude and frequency both 0 only the constant offset is left. Character uses that for
// the sleeper's lean, which holds at 8 while the other channels breathe.
AnimationChannel Wave(const std::string& path, AnimatedProperty property, float amplitude, float frequency,
                      float offset = 0, float phase = 0) {
    AnimationChannel c;
    c.path = path;
    c.property = property;
    c.amplitude = amplitude;
    c.frequency = frequency;
    c.offset = offset;
    c.phase = phase;
    return c;
}

AnimationChannel Keys(const std::string& path, AnimatedProperty property,
                      std::vector<Engine::Keyframe> keys) {
    AnimationChannel c;
    c.path = path;
    c.property = property;
    c.keys = std::move(keys);
    return c;
}

// Breathing that comes to rest after a few quiet seconds: a dozing character lies still, and the screen with
// it, until the player taps again.
AnimationChannel Settling(AnimationChannel c) {
    // Only the Idle and Sleep waves are wrapped in this. The typing and flying waves aren't, so
    // they don't come to rest while their state lasts.
    c.settleAfter = 8;
    c.settleSeconds = 4;
    return c;
}

std::shared_ptr<const AnimationClip> Clip(std::string name, std::vector<AnimationChannel> channels,
                                          bool loop = true) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->channels = std::move(channels);
    clip->loop = loop;
    return clip;
}

Engine::AnimatorTransition When(std::string from, std::string to, std::string parameter,
                                Engine::AnimatorConditionMode mode, float duration) {
    Engine::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = {{std::move(parameter), mode, 0}};
    t.duration = duration;
    return t;
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> Character(const std::string& look) {
    using enum AnimatedProperty;
    using Mode = Engine::AnimatorConditionMode;
    auto c = std::make_shared<Engine::AnimatorController>();
    c->name = "Character";
    for (const char* p : {SleepParameter, TypingParameter, FastTypingParameter}) {
        c->parameters.push_back({p, Engine::AnimatorParameterType::Bool});
    }
    c->states.push_back({"Idle", Clip("Idle", {Settling(Wave(look, ScaleY, 0.015f, 0.5f))})});
    // Asleep: slumped forward a little, breathing slowly and deeply, then still.
    c->states.push_back(
        {SleepParameter,
         Clip(SleepParameter, {Settling(Wave(look, ScaleY, 0.045f, 0.25f)), Wave(look, RotationX, 0, 0, 8),
                               Settling(Wave(look, PositionY, 0.01f, 0.25f, -0.02f))})});
    // At the keyboard: a quick bob with a slight sway, as if tapping keys.
    c->states.push_back({TypingParameter,
                         Clip(TypingParameter, {Wave(look, PositionY, 0.015f, 4), Wave(look, RotationZ, 2, 2),
                                                Wave(look, RotationX, 1.5f, 4, 3, 0.25f)})});
    // The same three channels as in Typing at twice the frequency (4 becomes 8, 2 becomes 4) and
    // with larger amplitudes. The sway still runs at half the frequency of the bob, so one sway
    // spans two bobs.
    c->states.push_back(
        {FastTypingParameter,
         Clip(FastTypingParameter, {Wave(look, PositionY, 0.025f, 8), Wave(look, RotationZ, 4, 4),
                                    Wave(look, RotationX, 2.5f, 8, 5, 0.25f)})});
    // The empty source name ties these transitions to no particular state, so Typing can pass
    // straight to FastTyping without going through Idle. Falling asleep blends over 0.3, the
    // typing states over a quicker 0.12.
    for (const char* s : {SleepParameter, TypingParameter, FastTypingParameter}) {
        c->transitions.push_back(
            When("", s, s, Mode::If, std::string_view(s) == SleepParameter ? 0.3f : 0.12f));
    }
    // Each state returns to Idle when its own bool is cleared; the other two bools play no part in
    // it. Clearing "Typing", for example, takes the character from Typing to Idle over 0.25.
    for (const char* s : {SleepParameter, TypingParameter, FastTypingParameter}) {
        c->transitions.push_back(When(s, "Idle", s, Mode::IfNot, 0.25f));
    }
    return c;
}

std::shared_ptr<const Engine::AnimatorController> Drone(const std::string& look) {
    using enum AnimatedProperty;
    auto c = std::make_shared<Engine::AnimatorController>();
    c->name = "Drone";
    c->parameters.push_back({ReleaseTrigger, Engine::AnimatorParameterType::Trigger});
    // The roll has half the frequency of the bob (0.35 against 0.7), so the drone tilts through
    // one full cycle while it rises and sinks twice.
    c->states.push_back(
        {"Fly", Clip("Fly", {Wave(look, PositionY, 0.05f, 0.7f), Wave(look, RotationZ, 3, 0.35f)})});
    // Letting go: a nod forward, then lifting as the weight is gone; the pose holds while it flies away.
    c->states.push_back(
        {ReleaseTrigger, Clip(ReleaseTrigger,
                              {Keys(look, RotationX, {{0, 0}, {0.2f, 18}, {0.6f, 8}}),
                               Keys(look, PositionY, {{0, 0}, {0.15f, -0.04f}, {0.5f, 0.12f}})},
                              false)});
    // No source state is set here. No transition leads back to Fly either, so a released drone
    // stays in the release state.
    Engine::AnimatorTransition release;
    release.to = ReleaseTrigger;
    release.conditions = {{ReleaseTrigger, Engine::AnimatorConditionMode::If, 0}};
    release.duration = 0.05f;
    c->transitions.push_back(release);
    return c;
}

}  // namespace Brisko::Content::LookAnimations
