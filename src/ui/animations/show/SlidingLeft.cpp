/*
 * Shows a view by sliding it from (1, 0) to (0, 0): to move left it must start one canvas width to
 * the right.
 */
#include "ui/animations/show/SlidingLeft.h"

namespace Brisko::UI::Animations::ShowAnimations {

Engine::Routine<> SlidingLeft::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                   AnimationCallback onCompleted) {
    return SlideRoutine(view, Engine::Vector2(1, 0), Engine::Vector2(0, 0), animationData,
                        std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::ShowAnimations
