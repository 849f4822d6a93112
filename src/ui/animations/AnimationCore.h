#pragma once
// The two interpolations behind every UI animation: linear in time, one frame's share already in the first
// step, landing exactly on the end value, with the completion on the frame after.

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "ui/animations/AnimationData.h"
#include "ui/animations/IAnimation.h"

namespace Engine {
class RectTransform;
class CanvasGroup;
}  // namespace Engine

namespace Brisko::UI::Animations {

class AnimationCore {
public:
    // Moves the rectangle's local position (depth 0). Ends quietly when the rectangle is destroyed.
    static Engine::Routine<> MoveAnimCo(Engine::Ref<Engine::RectTransform> rect, Engine::Vector2 startCoord,
                                        Engine::Vector2 endCoord, AnimationData animationData,
                                        AnimationCallback onCompleted);
    // Changes a group opacity; both values are clamped to 0..1. Ends quietly when the group is destroyed.
    static Engine::Routine<> AlphaAnimCo(Engine::Ref<Engine::CanvasGroup> opacity, float startValue,
                                         float endValue, AnimationData animationData,
                                         AnimationCallback onCompleted);
};

}  // namespace Brisko::UI::Animations
