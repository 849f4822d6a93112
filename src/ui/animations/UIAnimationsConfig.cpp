/*
 * Declares which animations the game's screen change and popups use, and how long they last.
 * Initialize runs both setups, which add their entries to two separate maps that UIAnimationSystem
 * searches later. A second run in the same runtime would change nothing and log an error for each
 * pair, since Add keeps the first entry.
 */
#include "ui/animations/UIAnimationsConfig.h"

#include "ui/animations/AnimationUtils.h"
#include "ui/animations/PopupAnimationsMap.h"
#include "ui/animations/ScreenTransitionAnimationsMap.h"
#include "ui/views/Popup.h"
#include "ui/views/Screen.h"

namespace Brisko::UI::Animations {

using Views::Popup;
using Views::Screen;

void UIAnimationsConfig::Initialize() {
    ScreensTransitionAnimationsSetup();
    PopupAnimationsSetup();
}

void UIAnimationsConfig::ScreensTransitionAnimationsSetup() {
    // Hide comes first here, unlike in the popup map's Add. Both fades start together, and the
    // menu's lasts half as long as the game's.
    ScreenTransitionAnimationsMap<Screen>::Add(
        Screen::MainMenu, Screen::Game, AnimationUtils::CreateAnimationInfo(HideAnimation::FadeOut, 0.25f),
        AnimationUtils::CreateAnimationInfo(ShowAnimation::FadeIn, 0.5f));
}

// Each popup leaves by the side it came from, so the two directions in an entry are opposite: Shop
// moves left to enter from the right edge, then right to leave.
void UIAnimationsConfig::PopupAnimationsSetup() {
    constexpr float duration = 0.25f;
    struct Entry {
        Popup popup;
        ShowAnimation show;
        HideAnimation hide;
    };
    // The high-score popup has none: it appears and goes at once.
    const Entry entries[] = {
        {Popup::Room, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::Shop, ShowAnimation::SlideLeft, HideAnimation::SlideRight},
        {Popup::Level, ShowAnimation::SlideRight, HideAnimation::SlideLeft},
        {Popup::Skins, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::Statistic, ShowAnimation::SlideDown, HideAnimation::SlideUp},
        {Popup::Reinvest, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::WelcomeBack, ShowAnimation::SlideDown, HideAnimation::SlideUp},
        {Popup::Invest, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::Settings, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::Goals, ShowAnimation::SlideUp, HideAnimation::SlideDown},
    };
    // The popups are declared over the game screen alone. For a popup and screen without an entry,
    // UIAnimationSystem runs the caller's onFailed instead of an animation.
    for (const Entry& entry : entries) {
        PopupAnimationsMap<Screen, Popup>::Add(entry.popup, Screen::Game,
                                               AnimationUtils::CreateAnimationInfo(entry.show, duration),
                                               AnimationUtils::CreateAnimationInfo(entry.hide, duration));
    }
}

}  // namespace Brisko::UI::Animations
