#pragma once
// Fades a view out at its centred place: opacity 1 to 0.

#include "ui/animations/AnimationBase.h"
#include "ui/animations/IHideAnimation.h"

namespace Brisko::UI::Animations::HideAnimations {

class Disappearing : public AnimationBase, public IHideAnimation {
protected:
    Engine::Routine<> GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                          AnimationCallback onCompleted) override;
};

}  // namespace Brisko::UI::Animations::HideAnimations
