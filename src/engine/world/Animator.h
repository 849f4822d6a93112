#pragma once
// Runs an AnimatorController on its object: parameters set by name (floats, integers, bools and
// triggers) pick the state through the controller's transitions, and the state's clip moves the parts
// below the object every frame (crossfading between states). Triggers stay set until a transition uses
// them (or ResetTrigger). Unknown parameter names are logged once per name and otherwise ignored.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/world/AnimatorController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Transform;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Seconds the current state has played (times its speed).
    float CurrentStateTime() const { return _stateTime; }
    bool IsInTransition() const { return _previousState >= 0; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Enters a state at once, without a crossfade; an unknown name is logged and ignored.
    void Play(std::string_view stateName);
    // Advances the machine and poses the parts; Update calls it with the frame time.
    void Evaluate(float deltaTime);
    // Finds the animated parts again and takes their current pose as the rest pose.
    void Rebind();

protected:
    void Update() override;

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Target {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
        bool position = false, rotation = false, scale = false;
    };
    struct Binding {
        int target = -1;  // -1: the part is missing
    };

    Value* Find(std::string_view name, AnimatorParameterType type, const char* operation);
    const Value* Find(std::string_view name, AnimatorParameterType type, const char* operation) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    bool ConditionHolds(const AnimatorCondition& condition) const;
    void CheckTransitions();
    void Fire(const AnimatorTransition& transition);
    void AddState(int state, float time, float weight, std::vector<float>& offsets) const;
    void ApplyPose();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;
    std::vector<Target> _targets;
    std::vector<std::vector<Binding>> _bindings;  // per state, per channel
    bool _bound = false;
    int _state = -1;
    float _stateTime = 0;
    int _previousState = -1;
    float _previousTime = 0;
    float _transitionTime = 0;
    float _transitionDuration = 0;
    float _speed = 1;
    mutable std::vector<std::string> _warned;
};

}  // namespace Engine
