#pragma once
// Slides a view out from its centred place by one canvas width to the right.

#include "ui/animations/AnimationBase.h"
#include "ui/animations/IHideAnimation.h"

namespace Brisko::UI::Animations::HideAnimations {

class SlidingRight : public AnimationBase, public IHideAnimation {
protected:
    Engine::Routine<> GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                          AnimationCallback onCompleted) override;
};

}  // namespace Brisko::UI::Animations::HideAnimations
