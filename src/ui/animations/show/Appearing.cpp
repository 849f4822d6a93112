/*
 * Shows a view by handing FadeRoutine the start opacity 0 and the end opacity 1, the reverse of
 * Disappearing.
 */
#include "ui/animations/show/Appearing.h"

namespace Brisko::UI::Animations::ShowAnimations {

Engine::Routine<> Appearing::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                 AnimationCallback onCompleted) {
    return FadeRoutine(view, 0, 1, animationData, std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::ShowAnimations
