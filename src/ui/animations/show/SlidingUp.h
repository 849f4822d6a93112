#pragma once
// Slides a view in from one canvas height below, moving up into its centred place.

#include "ui/animations/AnimationBase.h"
#include "ui/animations/IShowAnimation.h"

namespace Brisko::UI::Animations::ShowAnimations {

class SlidingUp : public AnimationBase, public IShowAnimation {
protected:
    Engine::Routine<> GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                          AnimationCallback onCompleted) override;
};

}  // namespace Brisko::UI::Animations::ShowAnimations
