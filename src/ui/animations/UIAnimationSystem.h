#pragma once
// Runs the show, hide and transition animations of views. Each view has at most one animation: starting a
// new one stops the old one first (a stopped animation never calls its completion), so a popup reopened
// during its hide animation slides in again and is never hidden by the old completion. The tables come from
// UIAnimationsConfig, filled on first use in each runtime.

#include "ui/animations/AnimationInfo.h"
#include "ui/animations/HideAnimation.h"
#include "ui/animations/IAnimation.h"
#include "ui/animations/PopupAnimationsMap.h"
#include "ui/animations/ScreenTransitionAnimationsMap.h"
#include "ui/animations/ShowAnimation.h"

namespace Brisko::UI::Views {
class IAnimatableView;
template <class S>
class ScreenView;
template <class S, class P>
class PopupView;
}  // namespace Brisko::UI::Views

namespace Brisko::UI::Animations {

class UIAnimationSystem {
public:
    static void ShowView(Views::IAnimatableView* view, const AnimationInfo<ShowAnimation>& showAnimationInfo,
                         AnimationCallback onCompleted);
    static void HideView(Views::IAnimatableView* view, const AnimationInfo<HideAnimation>& hideAnimationInfo,
                         AnimationCallback onCompleted);
    // Stops and forgets the view's animation, if any (views call it when destroyed).
    static void RemoveAnimatingView(Views::IAnimatableView* view);
    // Whether an animation was started on the view and not stopped (it may have ended).
    static bool HasAnimation(const Views::IAnimatableView* view);

    // Both animations of a configured pair start in the same frame; without a pair, onTransitionFailed runs.
    template <class S>
    static void AnimateScreenTransition(Views::ScreenView<S>* hideScreenView,
                                        Views::ScreenView<S>* showScreenView,
                                        AnimationCallback onHideScreenCompleted,
                                        AnimationCallback onShowScreenCompleted,
                                        AnimationCallback onTransitionFailed) {
        EnsureConfigured();
        typename ScreenTransitionAnimationsMap<S>::AnimationsPair pair;
        if (!ScreenTransitionAnimationsMap<S>::TryGet(hideScreenView->Screen(), showScreenView->Screen(),
                                                      pair)) {
            Invoke(onTransitionFailed);
            return;
        }
        HideView(hideScreenView, pair.first, std::move(onHideScreenCompleted));
        ShowView(showScreenView, pair.second, std::move(onShowScreenCompleted));
    }

    template <class S, class P>
    static void AnimatePopupShowing(Views::PopupView<S, P>* targetPopup, S screen,
                                    AnimationCallback onCompleted, AnimationCallback onFailed) {
        EnsureConfigured();
        typename PopupAnimationsMap<S, P>::AnimationsPair pair;
        if (!PopupAnimationsMap<S, P>::TryGet(targetPopup->Popup(), screen, pair)) {
            Invoke(onFailed);
            return;
        }
        ShowView(targetPopup, pair.second, std::move(onCompleted));
    }

    template <class S, class P>
    static void AnimatePopupClosing(Views::PopupView<S, P>* targetPopup, S screen,
                                    AnimationCallback onCompleted, AnimationCallback onFailed) {
        EnsureConfigured();
        typename PopupAnimationsMap<S, P>::AnimationsPair pair;
        if (!PopupAnimationsMap<S, P>::TryGet(targetPopup->Popup(), screen, pair)) {
            Invoke(onFailed);
            return;
        }
        HideView(targetPopup, pair.first, std::move(onCompleted));
    }

private:
    static void EnsureConfigured();
    static void Invoke(const AnimationCallback& callback) {
        if (callback) {
            callback();
        }
    }
};

}  // namespace Brisko::UI::Animations
