/*
 * Plays an animation state machine by adding weighted clip offsets to a captured rest pose.
 * Evaluate drives each frame: it binds channels to transforms on first use, advances the clocks,
 * looks for a transition when no crossfade is running, then writes the pose. Rebind fills the
 * target list and the per-state, per-channel bindings that AddState later indexes, so both must
 * match the current controller, and SetController clears them for that reason. Setters only change
 * stored parameter values; their effect shows when a later Evaluate tests the conditions. A
 * previous state index of -1 means that no crossfade is running.
 */
#include "engine/world/Animator.h"

#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <functional>

namespace Engine {

namespace {

// Gives the words used in the type mismatch message of Find; the final return covers a value
// outside the enum.
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Depth-first search that tests a child before its descendants, but finishes an earlier sibling's
// whole subtree before the next sibling. With duplicate names the first in that order wins. The
// root itself is never a match.
Transform* FindByName(Transform* root, std::string_view name) {
    for (int i = 0; i < root->ChildCount(); ++i) {
        Transform* child = root->GetChild(i);
        if (child->GetGameObject()->Name() == name) {
            return child;
        }
        if (Transform* found = FindByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Tries the exact path first, then only its last name: "Look/ArmLeft" falls back to any descendant
// called "ArmLeft", and a path without a slash is searched whole. Returns nullptr when both fail.
Transform* Resolve(Transform* root, const std::string& path) {
    if (path.empty()) {
        return root;
    }
    if (Transform* exact = root->Find(path)) {
        return exact;
    }
    size_t slash = path.rfind('/');
    return FindByName(
        root, slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1));
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Dropping the bindings and clearing the bound flag makes the next Evaluate bind against the new
// clips. Playback speed and the list of warnings already given carry over.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _values.clear();
    _targets.clear();
    _bindings.clear();
    _bound = false;
    _previousState = -1;
    _stateTime = 0;
    _state = -1;
    if (!_controller) {
        return;
    }
    // Problems are only logged. The controller still runs, because CheckTransitions skips
    // transitions it cannot use and an unknown default state falls back to the first one.
    for (const std::string& problem : _controller->Validate()) {
        Log::WarningFormat("Animator controller \"{0}\": {1}", _controller->name, problem);
    }
    for (const AnimatorParameter& p : _controller->parameters) {
        _values.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    _state = _controller->DefaultStateIndex();
}

// The key, not the message, decides what counts as a repeat, so one parameter can warn once for
// being unknown and once more for a wrong type. The list is mutable so that const getters can log.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) {
        return;
    }
    _warned.push_back(key);
    Log::Warning(message);
}

// Shared lookup behind the typed setters and getters. It returns nullptr after a warning when
// there is no controller, no such name, or a name of another type; setters then do nothing and
// getters return false or zero.
const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type,
                                      const char* operation) const {
    const std::string owner = GetGameObject() ? GetGameObject()->Name() : std::string("?");
    if (!_controller) {
        WarnOnce("no controller",
                 fmt::format("Animator on {} has no controller ({} \"{}\")", owner, operation, name));
        return nullptr;
    }
    for (const Value& v : _values) {
        if (v.name == name) {
            if (v.type != type) {
                WarnOnce(std::string(name) + "#type",
                         fmt::format("Animator on {}: parameter \"{}\" is a {}, not a {}", owner, name,
                                     TypeName(v.type), TypeName(type)));
                return nullptr;
            }
            return &v;
        }
    }
    WarnOnce(std::string(name), fmt::format("Animator on {} has no parameter \"{}\"", owner, name));
    return nullptr;
}

// Reuses the const lookup. Casting the const away is valid because this overload is only reached
// through a non-const Animator.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, const char* operation) {
    return const_cast<Value*>(std::as_const(*this).Find(name, type, operation));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, "SetBool")) {
        v->b = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool, "GetBool");
    return v ? v->b : false;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float, "SetFloat")) {
        v->f = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, "SetInteger")) {
        v->i = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}

// Triggers share the bool field; what sets them apart is that Fire clears them.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        v->b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
        v->b = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return v ? v->b : false;
}

// Accepts a parameter of any type and logs nothing, so it can probe for optional parameters
// without using up a warning.
bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(_values.begin(), _values.end(), [&](const Value& v) { return v.name == name; });
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    if (!_controller || _state < 0) {
        return none;
    }
    return _controller->states[static_cast<size_t>(_state)].name;
}

// Naming the state that is already playing restarts it from zero. Parameters and pending triggers
// are left alone, and the parts move only at the next Evaluate.
void Animator::Play(std::string_view stateName) {
    if (!_controller) {
        return;
    }
    int index = _controller->StateIndex(stateName);
    if (index < 0) {
        Log::WarningFormat("Animator controller \"{0}\" has no state \"{1}\"", _controller->name, stateName);
        return;
    }
    _state = index;
    _stateTime = 0;
    // Drops a running crossfade; otherwise the old state would keep blending into the new one.
    _previousState = -1;
}

// Builds one target per distinct transform and one binding per channel of each state. Rest poses
// are read here, before any new offset is written.
void Animator::Rebind() {
    // Put the old parts back to rest so their pose does not become the new rest pose.
    for (Target& t : _targets) {
        if (Transform* tr = t.transform.Get()) {
            tr->SetLocalPosition(t.restPosition);
            tr->SetLocalRotation(t.restRotation);
            tr->SetLocalScale(t.restScale);
        }
    }
    _targets.clear();
    _bindings.clear();
    _bound = true;
    if (!_controller || GetTransform() == nullptr) {
        return;
    }
    for (const AnimatorState& state : _controller->states) {
        std::vector<Binding> bindings;
        if (state.clip) {
            for (const AnimationChannel& channel : state.clip->channels) {
                Binding b;
                Transform* t = Resolve(GetTransform(), channel.path);
                if (t != nullptr) {
                    // Two paths may name the same part: one target per transform, or they would fight.
                    auto known = std::find_if(_targets.begin(), _targets.end(),
                                              [&](const Target& k) { return k.transform.Get() == t; });
                    if (known == _targets.end()) {
                        Target target;
                        target.transform = t;
                        target.restPosition = t->LocalPosition();
                        target.restRotation = t->LocalRotation();
                        target.restScale = t->LocalScale();
                        _targets.push_back(target);
                        // The push may reallocate the vector and invalidate the iterator, so it is
                        // taken again.
                        known = _targets.end() - 1;
                    }
                    b.target = static_cast<int>(known - _targets.begin());
                } else if (!channel.optional) {
                    WarnOnce("part:" + channel.path,
                             fmt::format("Animator on {}: no part \"{}\" to animate in state \"{}\"",
                                         GetGameObject()->Name(), channel.path, state.name));
                }
                // Relies on the order of AnimatedProperty: 0 to 2 are position, 3 to 5 rotation, 6
                // to 8 scale. RotationY is 4 and sets the rotation flag. Flags gather over all
                // states, so a part moved in only one state is written back to rest while another
                // state plays.
                if (b.target >= 0) {
                    Target& target = _targets[static_cast<size_t>(b.target)];
                    int p = static_cast<int>(channel.property);
                    target.position |= p <= 2;
                    target.rotation |= p >= 3 && p <= 5;
                    target.scale |= p >= 6;
                }
                // A missing part still gets an entry, with target -1, so that binding i keeps
                // belonging to channel i.
                bindings.push_back(b);
            }
        }
        // Pushed even for a state without a clip, which keeps the outer index equal to the state
        // index.
        _bindings.push_back(std::move(bindings));
    }
}

// Greater and Less are strict: with a threshold of 0.1, a value of exactly 0.1 satisfies neither.
// An unknown parameter makes the condition false, so its transition cannot fire.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    for (const Value& v : _values) {
        if (v.name != c.parameter) {
            continue;
        }
        const float number = v.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                return v.b;
            case AnimatorConditionMode::IfNot:
                return !v.b;
            case AnimatorConditionMode::Greater:
                return number > c.threshold;
            case AnimatorConditionMode::Less:
                return number < c.threshold;
            case AnimatorConditionMode::Equals:
                return number == c.threshold;
            case AnimatorConditionMode::NotEqual:
                return number != c.threshold;
        }
    }
    return false;
}

// Expects a transition that CheckTransitions has accepted, since the target index is used without
// another check.
void Animator::Fire(const AnimatorTransition& transition) {
    // The transition uses up the triggers it tested.
    for (const AnimatorCondition& c : transition.conditions) {
        for (Value& v : _values) {
            if (v.name == c.parameter && v.type == AnimatorParameterType::Trigger) {
                v.b = false;
            }
        }
    }
    const int target = _controller->StateIndex(transition.to);
    // The outgoing state keeps its own clock so its clip plays on during the fade. A duration of
    // zero or less cuts straight over, which also keeps ApplyPose from dividing by zero.
    if (transition.duration > 0) {
        _previousState = _state;
        _previousTime = _stateTime;
        _transitionTime = 0;
        _transitionDuration = transition.duration;
    } else {
        _previousState = -1;
    }
    _state = target;
    _stateTime = 0;
}

// Fires at most one transition per call; among the usable ones, list order is the priority.
void Animator::CheckTransitions() {
    const std::string& current = CurrentStateName();
    auto usable = [&](const AnimatorTransition& t) {
        // Refuses unknown targets, and transitions with neither a condition nor an exit time,
        // which would otherwise fire at every check.
        if (_controller->StateIndex(t.to) < 0 || (t.conditions.empty() && !t.hasExitTime)) {
            return false;
        }
        if (t.hasExitTime) {
            const AnimatorState& s = _controller->states[static_cast<size_t>(_state)];
            float length = s.clip ? s.clip->Length() : 1.0f;
            // State time is not wrapped, so exit times above 1 count loops: with a 2 s clip, 0.75
            // waits 1.5 s and 2.5 waits 5 s. A state without a clip counts as 1 s long.
            if (_stateTime < t.exitTime * length) {
                return false;
            }
        }
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimatorCondition& c) { return ConditionHolds(c); });
    };
    // Transitions from any state are checked first.
    for (const AnimatorTransition& t : _controller->transitions) {
        if (t.from.empty() && (t.to != current || t.canTransitionToSelf) && usable(t)) {
            Fire(t);
            return;
        }
    }
    for (const AnimatorTransition& t : _controller->transitions) {
        if (!t.from.empty() && t.from == current && usable(t)) {
            Fire(t);
            return;
        }
    }
}

// Adds to the offsets instead of overwriting them, so several channels on one property sum up, as
// do the two states of a crossfade. A state without a clip adds nothing, which means fading to it
// fades to rest.
void Animator::AddState(int state, float time, float weight, std::vector<float>& offsets) const {
    const AnimatorState& s = _controller->states[static_cast<size_t>(state)];
    if (!s.clip) {
        return;
    }
    const float t = s.clip->WrapTime(time);
    const auto& bindings = _bindings[static_cast<size_t>(state)];
    for (size_t i = 0; i < s.clip->channels.size() && i < bindings.size(); ++i) {
        if (bindings[i].target < 0) {
            continue;
        }
        const AnimationChannel& channel = s.clip->channels[i];
        // Each target owns nine consecutive floats in enum order: target 2 with RotationY lands at
        // 2 * 9 + 4 = 22.
        offsets[static_cast<size_t>(bindings[i].target) * 9 + static_cast<size_t>(channel.property)] +=
            weight * channel.Evaluate(t);
    }
}

// Always starts from the rest pose, never from the current one, so offsets cannot build up from
// frame to frame.
void Animator::ApplyPose() {
    std::vector<float> offsets(_targets.size() * 9, 0.0f);
    if (_previousState >= 0) {
        // At 0.05 s into a 0.2 s fade w is 0.25, so the old state counts 0.75. In the frame a fade
        // starts w is 0, which leaves the old pose in place without a jump.
        float w = std::clamp(_transitionTime / _transitionDuration, 0.0f, 1.0f);
        AddState(_previousState, _previousTime, 1 - w, offsets);
        AddState(_state, _stateTime, w, offsets);
    } else {
        AddState(_state, _stateTime, 1, offsets);
    }
    for (size_t i = 0; i < _targets.size(); ++i) {
        const Target& target = _targets[i];
        Transform* t = target.transform.Get();
        if (t == nullptr) {
            continue;
        }
        const float* o = &offsets[i * 9];
        // Components without a flag are not written, so other code may still move them.
        if (target.position) {
            t->SetLocalPosition(target.restPosition + Vector3{o[0], o[1], o[2]});
        }
        if (target.rotation) {
            // Multiplying on the right turns the part about its own rest axes. Angles were blended
            // as degrees before this conversion.
            t->SetLocalRotation((target.restRotation * Quaternion::Euler(o[3], o[4], o[5])).Normalized());
        }
        if (target.scale) {
            t->SetLocalScale(Vector3::Scale(target.restScale, {1 + o[6], 1 + o[7], 1 + o[8]}));
        }
    }
}

void Animator::Evaluate(float deltaTime) {
    if (!_controller || _state < 0) {
        return;
    }
    if (!_bound) {
        Rebind();
    }
    // A negative frame time counts as zero. State clocks also scale with their state's speed,
    // whereas the fade clock follows only the animator's.
    const float dt = std::max(0.0f, deltaTime) * _speed;
    _stateTime += dt * _controller->states[static_cast<size_t>(_state)].speed;
    if (_previousState >= 0) {
        _previousTime += dt * _controller->states[static_cast<size_t>(_previousState)].speed;
        _transitionTime += dt;
        if (_transitionTime >= _transitionDuration) {
            _previousState = -1;
        }
    }
    // A fade that has just ended allows a check in the same call. During a fade nothing is tested,
    // so a trigger set meanwhile waits until it is over.
    if (_previousState < 0) {
        CheckTransitions();
    }
    ApplyPose();
}

void Animator::Update() {
    Evaluate(Time::DeltaTime());
}

}  // namespace Engine
