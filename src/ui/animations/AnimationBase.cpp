/*
 * Starts, replaces and stops a single UI animation, and prepares the slide and fade routines that
 * derived animations can return. A derived class supplies the routine, and this class keeps the
 * handle of the running one. An empty routine means there is nothing to animate, which counts as
 * finished at once.
 */
#include "ui/animations/AnimationBase.h"

#include "core/RoutineRunner.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/animations/AnimationCore.h"
#include "ui/animations/AnimationUtils.h"
#include "ui/views/IAnimatableView.h"
#include "ui/views/UICanvas.h"

namespace Brisko::UI::Animations {

AnimationBase::~AnimationBase() = default;

// The callback may run before this method returns, when there is nothing to animate, so callers
// must have their state ready beforehand.
IAnimation* AnimationBase::Play(Views::IAnimatableView* view, AnimationData animationData,
                                AnimationCallback onCompleted) {
    // Has to come before the new routine is made and started, or two runs could write to the same
    // view in turn.
    Stop();
    Engine::Routine<> routine = GetAnimationRoutine(view, animationData, onCompleted);
    if (!routine.IsValid()) {
        // The view has no rectangle (or group) left to animate: nothing moves, but callers wait for the end.
        if (onCompleted) {
            onCompleted();
        }
        return this;
    }
    if (Utils::RoutineRunner::Instance() != nullptr) {
        _animCo = Utils::RoutineRunner::StartRoutine(std::move(routine));
    } else {
        // Without the runner (a canvas outside the game's boot) the animation still has to finish, or the
        // view it was to hide would stay on screen.
        Engine::Log::Warning("UI animation: no RoutineRunner; running on the runtime's scheduler");
        _animCo = Engine::Runtime::Current().Routines().Start(std::move(routine));
    }
    return this;
}

void AnimationBase::Stop() {
    _animCo.Stop();
}

// The ends are given in canvas sizes from the centre: on a canvas 1000 wide with c.x = 0, from.x =
// 1 and to.x = 0 slide the view from x = 1000 to 0.
Engine::Routine<> AnimationBase::SlideRoutine(Views::IAnimatableView* view, Engine::Vector2 from,
                                              Engine::Vector2 to, AnimationData animationData,
                                              AnimationCallback onCompleted) {
    Engine::RectTransform* root = view != nullptr ? view->Root() : nullptr;
    if (root == nullptr) {
        return {};
    }
    Engine::Vector2 canvas;
    if (Views::UICanvas* uiCanvas = Views::UICanvas::Instance()) {
        canvas = uiCanvas->CanvasRectSize();
    } else {
        // The run still goes ahead here, so its time passes and its completion is still reported.
        Engine::Log::Warning("UI animation: no UICanvas; slides do not move");
    }
    const Engine::Vector2 c = AnimationUtils::GetOffsetToCenter(*root);
    return AnimationCore::MoveAnimCo(root, {c.x + from.x * canvas.x, c.y + from.y * canvas.y},
                                     {c.x + to.x * canvas.x, c.y + to.y * canvas.y}, animationData,
                                     std::move(onCompleted));
}

Engine::Routine<> AnimationBase::FadeRoutine(Views::IAnimatableView* view, float from, float to,
                                             AnimationData animationData, AnimationCallback onCompleted) {
    Engine::RectTransform* root = view != nullptr ? view->Root() : nullptr;
    Engine::CanvasGroup* group = view != nullptr ? view->GroupOpacity() : nullptr;
    if (root == nullptr || group == nullptr) {
        return {};
    }
    const Engine::Vector2 c = AnimationUtils::GetOffsetToCenter(*root);
    // An earlier slide may have left the root away from the centre, so it is put back before the
    // fade starts.
    root->SetLocalPosition(Engine::Vector3(c.x, c.y, 0));
    return AnimationCore::AlphaAnimCo(group, from, to, animationData, std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations
