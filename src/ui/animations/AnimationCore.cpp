/*
 * Holds the frame loops that move a rectangle or change a group's opacity. Each loop adds the
 * frame time, writes the interpolated value and waits a frame, then checks that its target still
 * exists before touching it again. The completion callback is the last step, so a run whose target
 * vanishes returns without calling it.
 */
#include "ui/animations/AnimationCore.h"

#include "core/PlayerSettings.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brisko::UI::Animations {

namespace {

void SetPosition(Engine::RectTransform& rect, Engine::Vector2 position) {
    rect.SetLocalPosition(Engine::Vector3(position.x, position.y, 0));
}

// Caps the last step, which usually overshoots: with d = 0.25 and frames of 0.1, the results are
// 0.4, 0.8 and then 1 instead of 1.2.
float Fraction(float t, float d) {
    return d > 0 ? std::clamp(t / d, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

Engine::Routine<> AnimationCore::MoveAnimCo(Engine::Ref<Engine::RectTransform> rect,
                                            Engine::Vector2 startCoord, Engine::Vector2 endCoord,
                                            AnimationData animationData, AnimationCallback onCompleted) {
    float t = 0;
    const float d = Game::Logic::Settings::PlayerSettings::AnimationSeconds(animationData.duration);
    if (!rect) {
        co_return;
    }
    SetPosition(*rect, startCoord);
    while (t < d) {
        t += Engine::Time::DeltaTime();
        SetPosition(*rect, startCoord + (endCoord - startCoord) * Fraction(t, d));
        co_await Engine::NextFrame{};
        // The rectangle can be destroyed during the wait, so the reference is tested again before
        // the next write.
        if (!rect) {
            co_return;
        }
    }
    if (onCompleted) {
        onCompleted();
    }
}

Engine::Routine<> AnimationCore::AlphaAnimCo(Engine::Ref<Engine::CanvasGroup> opacity, float startValue,
                                             float endValue, AnimationData animationData,
                                             AnimationCallback onCompleted) {
    // Clamping both ends keeps every value in between within 0..1 too.
    startValue = std::clamp(startValue, 0.0f, 1.0f);
    endValue = std::clamp(endValue, 0.0f, 1.0f);
    float t = 0;
    const float d = Game::Logic::Settings::PlayerSettings::AnimationSeconds(animationData.duration);
    if (!opacity) {
        co_return;
    }
    opacity->SetAlpha(startValue);
    while (t < d) {
        t += Engine::Time::DeltaTime();
        opacity->SetAlpha(startValue + Fraction(t, d) * (endValue - startValue));
        co_await Engine::NextFrame{};
        if (!opacity) {
            co_return;
        }
    }
    if (onCompleted) {
        onCompleted();
    }
}

}  // namespace Brisko::UI::Animations
