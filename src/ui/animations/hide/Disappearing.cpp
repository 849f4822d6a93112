/*
 * Hides a view by handing FadeRoutine the start opacity 1 and the end opacity 0, the reverse of
 * Appearing.
 */
#include "ui/animations/hide/Disappearing.h"

namespace Brisko::UI::Animations::HideAnimations {

Engine::Routine<> Disappearing::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                    AnimationCallback onCompleted) {
    return FadeRoutine(view, 1, 0, animationData, std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::HideAnimations
