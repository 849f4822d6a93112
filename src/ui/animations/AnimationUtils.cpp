/*
 * Finds the local position that centres a rectangle: pivot 0 with width 200 gives -100, pivot 0.5
 * gives 0.
 */
#include "ui/animations/AnimationUtils.h"

#include "engine/ui/RectTransform.h"

namespace Brisko::UI::Animations {

Engine::Vector2 AnimationUtils::GetOffsetToCenter(const Engine::RectTransform& rect) {
    const Engine::Vector2 pivot = rect.Pivot();
    const Engine::Vector2 size = rect.Size();
    return {(pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y};
}

}  // namespace Brisko::UI::Animations
