/*
 * Checks how an Animator chooses states from its parameters and writes the playing clip to the
 * transforms below its object. Two builders supply the shared controllers, one switched by bools,
 * the other by a trigger and an exit time. Setters only record values: a transition is taken in
 * the next Evaluate or runtime step, so the tests set first and evaluate after. Entering a state
 * starts its clip at zero, so the times in the checks count from the evaluation that made the
 * switch.
 */
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Engine;

namespace {

// Builds a sine channel that swings by amplitude around the rest pose. With 0.1 and 4 Hz the first
// peak comes a quarter period in, at 1/16 s.
AnimationChannel Wave(std::string path, AnimatedProperty property, float amplitude, float frequency) {
    AnimationChannel c;
    c.path = std::move(path);
    c.property = property;
    c.amplitude = amplitude;
    c.frequency = frequency;
    return c;
}

// With a length of 0 the keys decide how long the clip lasts: the tilt clips below pass none, yet
// their exit time counts from the last key at 0.5 s.
std::shared_ptr<AnimationClip> Clip(std::string name, std::vector<AnimationChannel> channels,
                                    bool loop = true, float length = 0) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->channels = std::move(channels);
    clip->loop = loop;
    clip->length = length;
    return clip;
}

AnimatorCondition When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                       float threshold = 0) {
    return {std::move(parameter), mode, threshold};
}

// A raccoon that sleeps (slow breathing), types (arms tapping) or types fast, picked by three bools.
std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Character";
    for (const char* p : {"Sleep", "Typing", "FastTyping"}) {
        c->parameters.push_back({p, AnimatorParameterType::Bool});
    }
    c->states.push_back({"Idle", nullptr});
    // "Body" sits under Look in Character, so a bare name is found deeper down, while the Typing
    // clip spells out the path from the root.
    c->states.push_back({"Sleep", Clip("Sleep", {Wave("Body", AnimatedProperty::ScaleY, 0.05f, 0.25f)})});
    c->states.push_back(
        {"Typing", Clip("Typing", {Wave("Look/ArmLeft", AnimatedProperty::PositionY, 0.1f, 4)})});
    c->states.push_back(
        {"FastTyping", Clip("FastTyping", {Wave("ArmLeft", AnimatedProperty::PositionY, 0.1f, 8)})});
    for (const char* s : {"Sleep", "Typing", "FastTyping"}) {
        // An empty from makes this an any-state transition, so Typing can go straight to
        // FastTyping without passing Idle. The zero duration switches at once, with no blend to
        // disturb the values checked.
        AnimatorTransition t;
        t.to = s;
        t.conditions = {When(s)};
        t.duration = 0;
        c->transitions.push_back(t);
    }
    return c;
}

// A drone that flies until "Release", plays a short tilt, then holds the tilt.
std::shared_ptr<AnimatorController> DroneController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Drone";
    c->parameters.push_back({"Release", AnimatorParameterType::Trigger});
    c->parameters.push_back({"Speed", AnimatorParameterType::Float});
    c->parameters.push_back({"Laps", AnimatorParameterType::Int});
    AnimationChannel tilt;
    tilt.path = "";
    tilt.property = AnimatedProperty::RotationX;
    // Keys are time and value pairs: the tilt reaches -20 degrees at 0.5 s and passes -10 at 0.25
    // s.
    tilt.keys = {{0, 0}, {0.5f, -20}};
    c->states.push_back({"Fly", Clip("Fly", {Wave("", AnimatedProperty::PositionY, 0.05f, 1)})});
    c->states.push_back({"Release", Clip("Release", {tilt}, false)});
    c->states.push_back({"Away", Clip("Away", {tilt}, false)});
    AnimatorTransition release;
    release.to = "Release";
    release.conditions = {When("Release")};
    release.duration = 0;
    c->transitions.push_back(release);
    AnimatorTransition away;
    away.from = "Release";
    away.to = "Away";
    away.hasExitTime = true;
    away.exitTime = 1;
    away.duration = 0;
    c->transitions.push_back(away);
    return c;
}

// The runtime is the first member, so it exists before the constructor body creates objects. The
// pointers only observe; nothing here deletes what they point to.
struct Character {
    Runtime runtime;
    GameObject* root;
    Transform* body;
    Transform* arm;
    Animator* animator;
    Character() {
        root = GameObject::Create("Raccoon");
        GameObject* look = GameObject::Create("Look", root->GetTransform());
        body = GameObject::Create("Body", look->GetTransform())->GetTransform();
        arm = GameObject::Create("ArmLeft", look->GetTransform())->GetTransform();
        arm->SetLocalPosition({0.2f, 0.5f, 0});
        animator = root->AddComponent<Animator>(CharacterController());
    }
};

}  // namespace

TEST(Animator, BoolsPickTheCharacterAnimation) {
    Character c;
    EXPECT_EQ(c.animator->CurrentStateName(), "Idle");
    struct Case {
        bool sleep, typing, fast;
        const char* state;
    };
    const Case cases[] = {
        {true, false, false, "Sleep"},
        {false, true, false, "Typing"},
        {false, false, true, "FastTyping"},
        {true, false, false, "Sleep"},
    };
    for (const Case& k : cases) {
        c.animator->SetBool("Sleep", k.sleep);
        c.animator->SetBool("Typing", k.typing);
        c.animator->SetBool("FastTyping", k.fast);
        c.runtime.Step(1.0 / 60);
        EXPECT_EQ(c.animator->CurrentStateName(), k.state);
        EXPECT_EQ(c.animator->GetBool("Typing"), k.typing);
    }
}

TEST(Animator, ClipsMoveThePartsFromTheirRestPose) {
    Character c;
    c.animator->SetBool("Typing", true);
    // A step of zero takes the transition without moving the clip on, so the next call samples
    // exactly 1/16 s.
    c.animator->Evaluate(0);
    EXPECT_EQ(c.animator->CurrentStateName(), "Typing");
    // Arms tap at 4 Hz with 0.1 amplitude: at a sixteenth of a second they are at the top.
    c.animator->Evaluate(1.0f / 16);
    EXPECT_NEAR(c.arm->LocalPosition().y, 0.6f, 1e-4f);
    EXPECT_NEAR(c.arm->LocalPosition().x, 0.2f, 1e-6f);
    // Steps add up: 1/16 + 1/8 is 3/16 s, three quarters of a 4 Hz cycle, where the sine is -1 and
    // the arm is at 0.5 - 0.1.
    c.animator->Evaluate(1.0f / 8);
    EXPECT_NEAR(c.arm->LocalPosition().y, 0.4f, 1e-4f);

    // Asleep the arms rest and the body breathes (its scale, not the arm's).
    c.animator->SetBool("Typing", false);
    c.animator->SetBool("Sleep", true);
    c.animator->Evaluate(0);
    c.animator->Evaluate(1.0f);  // a quarter breath at 0.25 Hz
    EXPECT_NEAR(c.body->LocalScale().y, 1.05f, 1e-4f);
    EXPECT_NEAR(c.arm->LocalPosition().y, 0.5f, 1e-4f) << "only the playing state's parts move";
}

// A wave that settles plays whole until its time, fades, and then holds its rest value exactly, so that a
// still scene marks nothing.
TEST(Animator, SettlingWavesComeToRest) {
    AnimationChannel breath = Wave("", AnimatedProperty::ScaleY, 0.1f, 0.25f);
    breath.offset = 1;
    breath.settleAfter = 8;
    breath.settleSeconds = 4;
    EXPECT_NEAR(breath.Evaluate(1), 1.1f, 1e-5f) << "a quarter breath, whole";
    // The wave's weight falls from 1 at 8 s to 0 at 12 s. At 9 s it is 2.25 cycles in, at a peak,
    // and weighs 0.75: 1 + 0.1 * 0.75 = 1.075. At 11 s it is at a trough with 0.25 left: 1 - 0.025
    // = 0.975.
    EXPECT_NEAR(breath.Evaluate(9), 1.075f, 1e-5f) << "a quarter of the way to rest";
    EXPECT_NEAR(breath.Evaluate(11), 0.975f, 1e-5f);
    for (float t : {12.0f, 13.0f, 100.0f}) {
        // Compared exactly, since even a tiny leftover of the sine would count as a change.
        EXPECT_EQ(breath.Evaluate(t), 1.0f) << t;
    }
}

TEST(Animator, TriggersAreConsumedByTheTransitionThatUsesThem) {
    Runtime runtime;
    GameObject* drone = GameObject::Create("Drone");
    auto* animator = drone->AddComponent<Animator>(DroneController());
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Fly");

    animator->SetTrigger("Release");
    EXPECT_TRUE(animator->IsTriggerSet("Release"));
    // The 0.01 s goes into the switch and is not added to the tilt; otherwise the next angle would
    // be about 349.6, outside its tolerance.
    animator->Evaluate(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Release");
    EXPECT_FALSE(animator->IsTriggerSet("Release"));

    // Half-way through the half-second tilt.
    animator->Evaluate(0.25f);
    // Angles read back between 0 and 360, so -10 degrees shows as 350 and the final -20 as 340.
    EXPECT_NEAR(drone->GetTransform()->LocalEulerAngles().x, 350, 1e-2f);
    // The exit time moves on to "Away" once the clip has played once; the tilt is held.
    animator->Evaluate(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Away");
    animator->Evaluate(1);
    EXPECT_NEAR(drone->GetTransform()->LocalEulerAngles().x, 340, 1e-2f);

    // A trigger nothing uses stays set until it is reset.
    animator->SetTrigger("Release");
    // The first call leaves Away and uses up the trigger. Even with the third call below, only 0.3
    // s pass, less than the 0.5 s after which the exit time would leave Release.
    animator->Evaluate(0.1f);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Release") << "the any-state transition takes it from Away";
    animator->SetTrigger("Release");
    animator->Evaluate(0.1f);
    EXPECT_TRUE(animator->IsTriggerSet("Release")) << "no transition to Release from Release itself";
    animator->ResetTrigger("Release");
    EXPECT_FALSE(animator->IsTriggerSet("Release"));
}

TEST(Animator, NumericConditionsAndCrossfades) {
    Runtime runtime;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", AnimatorParameterType::Float}, {"Laps", AnimatorParameterType::Int, 0, 2}};
    // An offset without a wave or keys is a constant, here 1 above the rest height of 0. The path
    // stays empty, so the object itself moves.
    AnimationChannel up;
    up.property = AnimatedProperty::PositionY;
    up.offset = 1;
    c->states = {{"Low", nullptr}, {"High", Clip("High", {up})}};
    // Both conditions must hold. Laps is 2 by default, so Speed decides, and Greater is strict:
    // 0.5 does not pass a threshold of 0.5.
    AnimatorTransition toHigh{"Low",
                              "High",
                              {When("Speed", AnimatorConditionMode::Greater, 0.5f),
                               When("Laps", AnimatorConditionMode::Equals, 2)}};
    toHigh.duration = 0.2f;
    c->transitions = {toHigh};
    GameObject* o = GameObject::Create("o");
    auto* animator = o->AddComponent<Animator>(c);
    EXPECT_EQ(animator->GetInteger("Laps"), 2) << "parameters start at their defaults";
    animator->SetFloat("Speed", 0.5f);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Low");
    animator->SetFloat("Speed", 0.6f);
    // The target counts as the current state as soon as the crossfade starts. The zero step keeps
    // the fade at its beginning, so 0.1 of its 0.2 s then gives half the offset, 0.5.
    animator->Evaluate(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "High");
    EXPECT_TRUE(animator->IsInTransition());
    animator->Evaluate(0.1f);  // half the crossfade
    EXPECT_NEAR(o->GetTransform()->LocalPosition().y, 0.5f, 1e-4f);
    animator->Evaluate(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(o->GetTransform()->LocalPosition().y, 1.0f, 1e-4f);
}

TEST(Animator, UnknownNamesAndMissingPartsAreLoggedOnce) {
    Runtime runtime;
    LogCapture capture;
    GameObject* bare = GameObject::Create("Bare");
    auto* noController = bare->AddComponent<Animator>();
    noController->SetBool("Sleep", true);
    noController->SetBool("Sleep", true);
    noController->Evaluate(0.1f);
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 1u);

    capture.Clear();
    GameObject* raccoon = GameObject::Create("Raccoon");  // without the Look parts
    auto* animator = raccoon->AddComponent<Animator>(CharacterController());
    animator->SetBool("Dance", true);
    animator->SetBool("Dance", false);
    animator->SetTrigger("Sleep");  // a bool, not a trigger
    EXPECT_FALSE(animator->GetBool("Dance"));
    animator->SetBool("Typing", true);
    for (int i = 0; i < 5; ++i) {
        animator->Evaluate(0.1f);
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator on Raccoon has no parameter \"Dance\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Animator on Raccoon: parameter \"Sleep\" is a bool, not a trigger"));
    // Every state's missing parts are reported when the animator first binds, once each.
    EXPECT_TRUE(capture.Contains(
        LogLevel::Warning, "Animator on Raccoon: no part \"Look/ArmLeft\" to animate in state \"Typing\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Animator on Raccoon: no part \"Body\" to animate in state \"Sleep\""));
    // Two parameter warnings plus three missing parts, one for each state with a clip. Setting
    // Dance twice, reading it and evaluating five times add none.
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 5u);

    // Optional channels stay silent.
    capture.Clear();
    auto quiet = CharacterController();
    for (auto& state : quiet->states) {
        if (state.clip) {
            auto clip = std::make_shared<AnimationClip>(*state.clip);
            for (auto& ch : clip->channels) {
                ch.optional = true;
            }
            state.clip = clip;
        }
    }
    auto* quietAnimator = GameObject::Create("Quiet")->AddComponent<Animator>(quiet);
    quietAnimator->SetBool("Typing", true);
    quietAnimator->Evaluate(0.1f);
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 0u);
}

TEST(Animator, ControllerProblemsAreReported) {
    Runtime runtime;
    LogCapture capture;
    auto c = std::make_shared<AnimatorController>();
    c->name = "Broken";
    c->states = {{"A", nullptr}};
    c->defaultState = "Missing";
    // The first transition aims at an unknown state and tests an unknown parameter; the second has
    // no way to fire. With the missing default state that makes four problems. Messages count
    // transitions from 0, so "transition 1" is the second.
    c->transitions = {{"", "Nowhere", {When("Ghost")}}, {"A", "A", {}}};
    auto problems = c->Validate();
    EXPECT_EQ(problems.size(), 4u);
    auto* animator = GameObject::Create("o")->AddComponent<Animator>(c);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Animator controller \"Broken\": transition 1 has neither "
                                 "conditions nor an exit time"));
    for (int i = 0; i < 3; ++i) {
        animator->Evaluate(0.1f);
    }
    // An unknown default state falls back to the first one, and playing an unknown state leaves
    // the current one in place.
    EXPECT_EQ(animator->CurrentStateName(), "A");
    animator->Play("Nowhere");
    EXPECT_EQ(animator->CurrentStateName(), "A");
    // An empty controller is harmless.
    auto* empty = GameObject::Create("e")->AddComponent<Animator>(std::make_shared<AnimatorController>());
    empty->Evaluate(0.1f);
    EXPECT_EQ(empty->CurrentStateName(), "");
}
