#pragma once
// The marker of animations that bring a view in.

#include "ui/animations/IAnimation.h"

namespace Brisko::UI::Animations {

// Marks the animations that bring a view in.
class IShowAnimation : public virtual IAnimation {};

}  // namespace Brisko::UI::Animations
