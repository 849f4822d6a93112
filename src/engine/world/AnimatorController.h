#pragma once
// The state machine an Animator runs: named parameters (floats, integers, bools and triggers), states
// that each play a clip, and transitions between them guarded by conditions on the parameters. Built in
// code or from data; shared read-only by every Animator that uses it.

#include "engine/world/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool or trigger set
    IfNot,     // bool clear
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    // Source state; empty means any state (checked before the current state's own transitions).
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // When set, the transition also waits until the source state has played this many times its length.
    bool hasExitTime = false;
    float exitTime = 1;
    // Crossfade seconds.
    float duration = 0.15f;
    // For transitions from any state: whether they may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the rest pose
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Empty: the first state.
    std::string defaultState;

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorParameter* FindParameter(std::string_view parameterName) const;
    int StateIndex(std::string_view stateName) const;
    int DefaultStateIndex() const;
    // Problems that make parts of the controller unusable (unknown states or parameters, transitions that
    // could fire every frame), one message each; an empty list means it is sound.
    std::vector<std::string> Validate() const;
};

}  // namespace Engine
