/*
 * Maps a show animation value to a new object of the class that plays it. Null comes back both for
 * None and for a value the switch does not name, but just the second logs a warning.
 * UIAnimationSystem::ShowView therefore handles None before it calls Create and treats null as a
 * failure.
 */
#include "ui/animations/ShowAnimationFactory.h"

#include "engine/base/Log.h"
#include "ui/animations/show/Appearing.h"
#include "ui/animations/show/SlidingBottom.h"
#include "ui/animations/show/SlidingLeft.h"
#include "ui/animations/show/SlidingRight.h"
#include "ui/animations/show/SlidingUp.h"

namespace Brisko::UI::Animations {

std::shared_ptr<IShowAnimation> ShowAnimationFactory::Create(ShowAnimation animationType) const {
    switch (animationType) {
        case ShowAnimation::None:
            return nullptr;
        case ShowAnimation::SlideRight:
            return std::make_shared<ShowAnimations::SlidingRight>();
        case ShowAnimation::SlideLeft:
            return std::make_shared<ShowAnimations::SlidingLeft>();
        case ShowAnimation::SlideUp:
            return std::make_shared<ShowAnimations::SlidingUp>();
        // The class is named after the bottom, yet it plays SlideDown: the view comes from above
        // and moves down.
        case ShowAnimation::SlideDown:
            return std::make_shared<ShowAnimations::SlidingBottom>();
        case ShowAnimation::FadeIn:
            return std::make_shared<ShowAnimations::Appearing>();
    }
    Engine::Log::WarningFormat("Show animation type \"{0}\" is not implemented in ShowAnimationFactory",
                               EnumName(animationType));
    return nullptr;
}

}  // namespace Brisko::UI::Animations
