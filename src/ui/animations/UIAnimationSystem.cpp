/*
 * Starts and stops view animations and keeps the current one of each view in a per-runtime map.
 * ShowView and HideView follow the same path: stop the view's old animation, create the new one
 * through a factory, record it, then play it. The first use of the state also fills the
 * configuration tables that the header's templates search.
 */
#include "ui/animations/UIAnimationSystem.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "ui/animations/HideAnimationFactory.h"
#include "ui/animations/ShowAnimationFactory.h"
#include "ui/animations/UIAnimationsConfig.h"

#include <map>
#include <memory>

namespace Brisko::UI::Animations {

namespace {

struct AnimationSystemState {
    // The tables live in per-runtime states of their own, so filling them here does not re-enter
    // State() during construction.
    AnimationSystemState() { UIAnimationsConfig::Initialize(); }

    ShowAnimationFactory _showAnimationFactory;
    HideAnimationFactory _hideAnimationFactory;
    // Keyed by the view's address without owning the view. An entry stays after its animation
    // ends, until the view is animated again or removed.
    std::map<const Views::IAnimatableView*, std::shared_ptr<IAnimation>> _animatingViews;
};

AnimationSystemState& State() {
    return Engine::RuntimeLocal<AnimationSystemState>();
}

}  // namespace

// Called for its side effect: the first State() in a runtime builds the state and so fills the
// tables. Without it, a lookup made before any ShowView or HideView would find them empty.
void UIAnimationSystem::EnsureConfigured() {
    State();
}

void UIAnimationSystem::RemoveAnimatingView(Views::IAnimatableView* view) {
    // A runtime being torn down has no animations left to stop.
    if (Engine::Runtime::TryCurrent() == nullptr) {
        return;
    }
    auto& animating = State()._animatingViews;
    auto it = animating.find(view);
    if (it == animating.end()) {
        return;
    }
    // Kept alive past the erase: Stop() may run inside this animation's own completion.
    std::shared_ptr<IAnimation> animation = it->second;
    // The entry goes before Stop(), so code reached from Stop() would already find the view
    // without an animation.
    animating.erase(it);
    animation->Stop();
}

bool UIAnimationSystem::HasAnimation(const Views::IAnimatableView* view) {
    return State()._animatingViews.contains(view);
}

void UIAnimationSystem::ShowView(Views::IAnimatableView* view,
                                 const AnimationInfo<ShowAnimation>& showAnimationInfo,
                                 AnimationCallback onCompleted) {
    AnimationSystemState& state = State();
    // Comes before the None check, so showing with None also cancels a running hide.
    RemoveAnimatingView(view);
    if (showAnimationInfo.animationType == ShowAnimation::None) {
        // With None the completion runs at once, before ShowView returns.
        Invoke(onCompleted);
        return;
    }
    std::shared_ptr<IShowAnimation> animation =
        state._showAnimationFactory.Create(showAnimationInfo.animationType);
    if (!animation) {
        Engine::Log::ErrorFormat("Unable to obtain show animation \"{0}\"",
                                 EnumName(showAnimationInfo.animationType));
        // Completes even on failure, so a caller waiting for the view to be shown is not left
        // waiting.
        Invoke(onCompleted);
        return;
    }
    // Recorded before Play: if a completion starts another animation on this view, the newer entry
    // must not be overwritten by this one.
    state._animatingViews[view] = animation;
    animation->Play(view, showAnimationInfo.animationData, std::move(onCompleted));
}

void UIAnimationSystem::HideView(Views::IAnimatableView* view,
                                 const AnimationInfo<HideAnimation>& hideAnimationInfo,
                                 AnimationCallback onCompleted) {
    AnimationSystemState& state = State();
    RemoveAnimatingView(view);
    if (hideAnimationInfo.animationType == HideAnimation::None) {
        Invoke(onCompleted);
        return;
    }
    std::shared_ptr<IHideAnimation> animation =
        state._hideAnimationFactory.Create(hideAnimationInfo.animationType);
    if (!animation) {
        Engine::Log::ErrorFormat("Unable to obtain hide animation \"{0}\"",
                                 EnumName(hideAnimationInfo.animationType));
        Invoke(onCompleted);
        return;
    }
    // The same order as in ShowView: record first, then play.
    state._animatingViews[view] = animation;
    animation->Play(view, hideAnimationInfo.animationData, std::move(onCompleted));
}

}  // namespace Brisko::UI::Animations
