#pragma once
// Which animation (E is ShowAnimation or HideAnimation) and how long it lasts.

#include "ui/animations/AnimationData.h"

namespace Brisko::UI::Animations {

template <class E>
struct AnimationInfo {
    E animationType{};
    AnimationData animationData;
};

}  // namespace Brisko::UI::Animations
