/*
 * Maps a hide animation value to a new object of the class that plays it. Null comes back both for
 * None and for a value the switch does not name, but just the second logs a warning.
 * UIAnimationSystem::HideView therefore handles None before it calls Create and treats null as a
 * failure.
 */
#include "ui/animations/HideAnimationFactory.h"

#include "engine/base/Log.h"
#include "ui/animations/hide/Disappearing.h"
#include "ui/animations/hide/SlidingDown.h"
#include "ui/animations/hide/SlidingLeft.h"
#include "ui/animations/hide/SlidingRight.h"
#include "ui/animations/hide/SlidingUp.h"

namespace Brisko::UI::Animations {

std::shared_ptr<IHideAnimation> HideAnimationFactory::Create(HideAnimation animationType) const {
    switch (animationType) {
        case HideAnimation::None:
            return nullptr;
        case HideAnimation::SlideRight:
            return std::make_shared<HideAnimations::SlidingRight>();
        case HideAnimation::SlideLeft:
            return std::make_shared<HideAnimations::SlidingLeft>();
        case HideAnimation::SlideUp:
            return std::make_shared<HideAnimations::SlidingUp>();
        case HideAnimation::SlideDown:
            return std::make_shared<HideAnimations::SlidingDown>();
        case HideAnimation::FadeOut:
            return std::make_shared<HideAnimations::Disappearing>();
    }
    // Reached by a value without a case above, such as a newly added enumerator; EnumName prints
    // its number if it has no name.
    Engine::Log::WarningFormat("Hide animation type \"{0}\" is not implemented in HideAnimationFactory",
                               EnumName(animationType));
    return nullptr;
}

}  // namespace Brisko::UI::Animations
