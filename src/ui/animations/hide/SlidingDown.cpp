/*
 * Hides a view by sliding it from offset (0, 0), its centred place, to (0, -1), one canvas height
 * lower.
 */
#include "ui/animations/hide/SlidingDown.h"

namespace Brisko::UI::Animations::HideAnimations {

Engine::Routine<> SlidingDown::GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                   AnimationCallback onCompleted) {
    return SlideRoutine(view, Engine::Vector2(0, 0), Engine::Vector2(0, -1), animationData,
                        std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations::HideAnimations
