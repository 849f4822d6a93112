#pragma once
// Small helpers of the UI animations: an animation description, the offset that centres a rectangle.

#include "engine/base/Math.h"
#include "ui/animations/AnimationInfo.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::Animations {

class AnimationUtils {
public:
    template <class E>
    static AnimationInfo<E> CreateAnimationInfo(E animation, float duration) {
        return AnimationInfo<E>{animation, AnimationData{duration}};
    }

    // The local position that centres the rectangle in its parent, from its pivot and size.
    static Engine::Vector2 GetOffsetToCenter(const Engine::RectTransform& rect);
};

}  // namespace Brisko::UI::Animations
