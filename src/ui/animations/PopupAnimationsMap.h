#pragma once
// Which animations show and hide a popup while a given screen is current (per runtime).

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "ui/animations/AnimationInfo.h"
#include "ui/animations/HideAnimation.h"
#include "ui/animations/ShowAnimation.h"

#include <map>
#include <utility>

namespace Brisko::UI::Animations {

template <class S, class P>
class PopupAnimationsMap {
public:
    using AnimationsPair = std::pair<AnimationInfo<HideAnimation>, AnimationInfo<ShowAnimation>>;

    // Show first, hide second. A pair that is already present keeps its first entry.
    static void Add(P popup, S targetScreen, AnimationInfo<ShowAnimation> showAnimationInfo,
                    AnimationInfo<HideAnimation> hideAnimationInfo) {
        auto& map = PopupAnimations();
        const auto key = std::make_pair(popup, targetScreen);
        if (map.contains(key)) {
            Engine::Log::ErrorFormat(
                "Popup's \"{0}\" show and hide animations has already declared for screen {1}",
                EnumName(popup), EnumName(targetScreen));
            return;
        }
        map.emplace(key, AnimationsPair{hideAnimationInfo, showAnimationInfo});
    }

    static bool TryGet(P popup, S targetScreen, AnimationsPair& pair) {
        const auto& map = PopupAnimations();
        auto it = map.find(std::make_pair(popup, targetScreen));
        if (it == map.end()) {
            return false;
        }
        pair = it->second;
        return true;
    }

private:
    struct State {
        std::map<std::pair<P, S>, AnimationsPair> _popupAnimationsMap;
    };
    static std::map<std::pair<P, S>, AnimationsPair>& PopupAnimations() {
        return Engine::RuntimeLocal<State>()._popupAnimationsMap;
    }
};

}  // namespace Brisko::UI::Animations
