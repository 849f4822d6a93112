#pragma once
// Builds the hide animation of a kind.

#include "ui/animations/AnimationFactory.h"
#include "ui/animations/HideAnimation.h"
#include "ui/animations/IHideAnimation.h"

namespace Brisko::UI::Animations {

class HideAnimationFactory : public AnimationFactory<IHideAnimation, HideAnimation> {
public:
    std::shared_ptr<IHideAnimation> Create(HideAnimation animationType) const override;
};

}  // namespace Brisko::UI::Animations
