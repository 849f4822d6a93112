#pragma once
// Which animations run when the screen hidden and the screen shown are the given pair (per runtime).

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "ui/animations/AnimationsPairMap.h"

namespace Brisko::UI::Animations {

template <class S>
class ScreenTransitionAnimationsMap {
public:
    using AnimationsPair = typename AnimationsPairMap<S, S>::AnimationsPair;

    // A pair that is already present keeps its first entry.
    static void Add(S hideScreen, S showScreen, AnimationInfo<HideAnimation> hideScreenAnimationInfo,
                    AnimationInfo<ShowAnimation> showScreenAnimationInfo) {
        if (!TransitionsMap().Add(hideScreen, showScreen,
                                  AnimationsPair{hideScreenAnimationInfo, showScreenAnimationInfo})) {
            Engine::Log::ErrorFormat(
                "Transition animations between screen \"{0}\" and \"{1}\" has already declared!",
                EnumName(hideScreen), EnumName(showScreen));
        }
    }

    static bool TryGet(S fromScreen, S toScreen, AnimationsPair& pair) {
        return TransitionsMap().TryGet(fromScreen, toScreen, pair);
    }

private:
    struct State {
        AnimationsPairMap<S, S> _transitionsMap;
    };
    static AnimationsPairMap<S, S>& TransitionsMap() { return Engine::RuntimeLocal<State>()._transitionsMap; }
};

}  // namespace Brisko::UI::Animations
