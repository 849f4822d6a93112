/*
 * Hides a view by sliding it from offset (0, 0) to (0, 1); y grows upwards, so it ends one canvas
 * height higher.
 */
#include "ui/animations/hide/SlidingUp.h"

namespace Brisko::UI::Animations::HideAnimations {

Engine::Routine<> SlidingUp::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                 AnimationCallback onCompleted) {
    return SlideRoutine(view, Engine::Vector2(0, 0), Engine::Vector2(0, 1), animationData,
                        std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::HideAnimations
