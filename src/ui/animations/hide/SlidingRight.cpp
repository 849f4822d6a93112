/*
 * Hides a view by sliding it from (0, 0) to (1, 0); offsets count canvas sizes, so a canvas 800
 * wide gives 800.
 */
#include "ui/animations/hide/SlidingRight.h"

namespace Brisko::UI::Animations::HideAnimations {

Engine::Routine<> SlidingRight::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                    AnimationCallback onCompleted) {
    return SlideRoutine(view, Engine::Vector2(0, 0), Engine::Vector2(1, 0), animationData,
                        std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::HideAnimations
