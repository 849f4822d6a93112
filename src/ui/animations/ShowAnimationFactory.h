#pragma once
// Builds the show animation of a kind.

#include "ui/animations/AnimationFactory.h"
#include "ui/animations/IShowAnimation.h"
#include "ui/animations/ShowAnimation.h"

namespace Brisko::UI::Animations {

class ShowAnimationFactory : public AnimationFactory<IShowAnimation, ShowAnimation> {
public:
    std::shared_ptr<IShowAnimation> Create(ShowAnimation animationType) const override;
};

}  // namespace Brisko::UI::Animations
