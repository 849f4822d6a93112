#pragma once
// Which animations show and hide a popup while a given screen is current (per runtime).

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "ui/animations/AnimationsPairMap.h"

namespace Brisko::UI::Animations {

template <class S, class P>
class PopupAnimationsMap {
public:
    using AnimationsPair = typename AnimationsPairMap<P, S>::AnimationsPair;

    // Show first, hide second. A pair that is already present keeps its first entry.
    static void Add(P popup, S targetScreen, AnimationInfo<ShowAnimation> showAnimationInfo,
                    AnimationInfo<HideAnimation> hideAnimationInfo) {
        if (!PopupAnimations().Add(popup, targetScreen,
                                   AnimationsPair{hideAnimationInfo, showAnimationInfo})) {
            Engine::Log::ErrorFormat(
                "Popup's \"{0}\" show and hide animations has already declared for screen {1}",
                EnumName(popup), EnumName(targetScreen));
        }
    }

    static bool TryGet(P popup, S targetScreen, AnimationsPair& pair) {
        return PopupAnimations().TryGet(popup, targetScreen, pair);
    }

private:
    struct State {
        AnimationsPairMap<P, S> _popupAnimationsMap;
    };
    static AnimationsPairMap<P, S>& PopupAnimations() {
        return Engine::RuntimeLocal<State>()._popupAnimationsMap;
    }
};

}  // namespace Brisko::UI::Animations
