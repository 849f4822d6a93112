/*
 * Shows a view by sliding it from (0, -1) to (0, 0), the same path that the hide animation
 * SlidingDown takes in reverse.
 */
#include "ui/animations/show/SlidingUp.h"

namespace Brisko::UI::Animations::ShowAnimations {

Engine::Routine<> SlidingUp::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                 AnimationCallback onCompleted) {
    return SlideRoutine(view, Engine::Vector2(0, -1), Engine::Vector2(0, 0), animationData,
                        std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::ShowAnimations
