/*
 * Gives the show animation values readable names for the log messages of ShowAnimationFactory and
 * UIAnimationSystem.
 */
#include "ui/animations/ShowAnimation.h"

namespace Brisko::UI::Animations {

std::string EnumName(ShowAnimation animation) {
    switch (animation) {
        case ShowAnimation::None:
            return "None";
        case ShowAnimation::SlideRight:
            return "SlideRight";
        case ShowAnimation::SlideLeft:
            return "SlideLeft";
        case ShowAnimation::SlideUp:
            return "SlideUp";
        case ShowAnimation::SlideDown:
            return "SlideDown";
        case ShowAnimation::FadeIn:
            return "FadeIn";
    }
    // No default case, so a number cast to the enum without a name ends here: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(animation));
}

}  // namespace Brisko::UI::Animations
