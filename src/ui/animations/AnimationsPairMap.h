#pragma once
// What the screen-transition and popup maps share: a map from a pair of keys to the pair (hide info,
// show info), in which the first entry for a pair of keys stays.

#include "ui/animations/AnimationInfo.h"
#include "ui/animations/HideAnimation.h"
#include "ui/animations/ShowAnimation.h"

#include <map>
#include <utility>

namespace Brisko::UI::Animations {

template <class A, class B>
class AnimationsPairMap {
public:
    using AnimationsPair = std::pair<AnimationInfo<HideAnimation>, AnimationInfo<ShowAnimation>>;

    // False, keeping the entry there is, when the pair of keys is already present.
    bool Add(A first, B second, AnimationsPair pair) {
        return _pairs.emplace(std::make_pair(first, second), std::move(pair)).second;
    }

    bool TryGet(A first, B second, AnimationsPair& pair) const {
        auto it = _pairs.find(std::make_pair(first, second));
        if (it == _pairs.end()) {
            return false;
        }
        pair = it->second;
        return true;
    }

private:
    std::map<std::pair<A, B>, AnimationsPair> _pairs;
};

}  // namespace Brisko::UI::Animations
