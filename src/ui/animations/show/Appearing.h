#pragma once
// Fades a view in at its centred place: opacity 0 to 1.

#include "ui/animations/AnimationBase.h"
#include "ui/animations/IShowAnimation.h"

namespace Brisko::UI::Animations::ShowAnimations {

class Appearing : public AnimationBase, public IShowAnimation {
protected:
    Engine::Routine<> GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                          AnimationCallback onCompleted) override;
};

}  // namespace Brisko::UI::Animations::ShowAnimations
