/*
 * Looks up states and parameters of a controller by name and reports broken references in it. The
 * lookups are linear and the first match wins when names repeat. Animator uses StateIndex and
 * DefaultStateIndex to run the machine, and logs what Validate returns when a controller is set.
 */
#include "engine/world/AnimatorController.h"

#include <fmt/format.h>

namespace Engine {

// The pointer refers into the states vector, so adding or removing states can invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    int i = StateIndex(stateName);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& p : parameters) {
        if (p.name == parameterName) {
            return &p;
        }
    }
    return nullptr;
}

int AnimatorController::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns -1 only when there are no states; a default name that matches nothing gives state 0.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) {
        return -1;
    }
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

// Only reads the controller. Transitions are numbered from zero in list order, and one transition
// can yield several messages. An empty source is accepted because it stands for any state.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    if (!defaultState.empty() && StateIndex(defaultState) < 0) {
        problems.push_back(fmt::format("default state \"{}\" does not exist", defaultState));
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (!t.from.empty() && StateIndex(t.from) < 0) {
            problems.push_back(fmt::format("transition {} starts at unknown state \"{}\"", i, t.from));
        }
        if (StateIndex(t.to) < 0) {
            problems.push_back(fmt::format("transition {} leads to unknown state \"{}\"", i, t.to));
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            problems.push_back(fmt::format("transition {} has neither conditions nor an exit time", i));
        }
        for (const AnimatorCondition& c : t.conditions) {
            if (FindParameter(c.parameter) == nullptr) {
                problems.push_back(
                    fmt::format("transition {} tests unknown parameter \"{}\"", i, c.parameter));
            }
        }
    }
    return problems;
}

}  // namespace Engine
