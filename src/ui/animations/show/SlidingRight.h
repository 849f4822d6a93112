#pragma once
// Slides a view in: from c - W to its centred place c (W, H: the canvas size).

#include "ui/animations/AnimationBase.h"
#include "ui/animations/IShowAnimation.h"

namespace Brisko::UI::Animations::ShowAnimations {

class SlidingRight : public AnimationBase, public IShowAnimation {
protected:
    Engine::Routine GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                        AnimationCallback onCompleted) override;
};

}  // namespace Brisko::UI::Animations::ShowAnimations
