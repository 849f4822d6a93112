#pragma once
// Which animations run when the screen hidden and the screen shown are the given pair (per runtime).

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "ui/animations/AnimationInfo.h"
#include "ui/animations/HideAnimation.h"
#include "ui/animations/ShowAnimation.h"

#include <map>
#include <utility>

namespace Brisko::UI::Animations {

template <class S>
class ScreenTransitionAnimationsMap {
public:
    using AnimationsPair = std::pair<AnimationInfo<HideAnimation>, AnimationInfo<ShowAnimation>>;

    // A pair that is already present keeps its first entry.
    static void Add(S hideScreen, S showScreen, AnimationInfo<HideAnimation> hideScreenAnimationInfo,
                    AnimationInfo<ShowAnimation> showScreenAnimationInfo) {
        auto& map = TransitionsMap();
        const auto key = std::make_pair(hideScreen, showScreen);
        if (map.contains(key)) {
            Engine::Log::ErrorFormat(
                "Transition animations between screen \"{0}\" and \"{1}\" has already declared!",
                EnumName(hideScreen), EnumName(showScreen));
            return;
        }
        map.emplace(key, AnimationsPair{hideScreenAnimationInfo, showScreenAnimationInfo});
    }

    static bool TryGet(S fromScreen, S toScreen, AnimationsPair& pair) {
        const auto& map = TransitionsMap();
        auto it = map.find(std::make_pair(fromScreen, toScreen));
        if (it == map.end()) {
            return false;
        }
        pair = it->second;
        return true;
    }

private:
    struct State {
        std::map<std::pair<S, S>, AnimationsPair> _transitionsMap;
    };
    static std::map<std::pair<S, S>, AnimationsPair>& TransitionsMap() {
        return Engine::RuntimeLocal<State>()._transitionsMap;
    }
};

}  // namespace Brisko::UI::Animations
