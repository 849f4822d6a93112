/*
 * Shows a view by sliding it from (-1, 0) to (0, 0): to move right it must start one canvas width
 * to the left.
 */
#include "ui/animations/show/SlidingRight.h"

namespace Brisko::UI::Animations::ShowAnimations {

Engine::Routine<> SlidingRight::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                    AnimationCallback onCompleted) {
    return SlideRoutine(view, Engine::Vector2(-1, 0), Engine::Vector2(0, 0), animationData,
                        std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::ShowAnimations
