#pragma once
// Slides a view in from one canvas height above, moving down into its centred place.

#include "ui/animations/AnimationBase.h"
#include "ui/animations/IShowAnimation.h"

namespace Brisko::UI::Animations::ShowAnimations {

class SlidingBottom : public AnimationBase, public IShowAnimation {
protected:
    Engine::Routine<> GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                          AnimationCallback onCompleted) override;
};

}  // namespace Brisko::UI::Animations::ShowAnimations
