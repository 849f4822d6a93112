/*
 * Gives the hide animation values readable names for the log messages of HideAnimationFactory and
 * UIAnimationSystem.
 */
#include "ui/animations/HideAnimation.h"

namespace Brisko::UI::Animations {

std::string EnumName(HideAnimation animation) {
    switch (animation) {
        case HideAnimation::None:
            return "None";
        case HideAnimation::SlideRight:
            return "SlideRight";
        case HideAnimation::SlideLeft:
            return "SlideLeft";
        case HideAnimation::SlideUp:
            return "SlideUp";
        case HideAnimation::SlideDown:
            return "SlideDown";
        case HideAnimation::FadeOut:
            return "FadeOut";
    }
    // No default case, so a number cast to the enum without a name ends here: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(animation));
}

}  // namespace Brisko::UI::Animations
