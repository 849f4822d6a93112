#pragma once
// The marker of animations that take a view out.

#include "ui/animations/IAnimation.h"

namespace Brisko::UI::Animations {

// Marks the animations that take a view out.
class IHideAnimation : public virtual IAnimation {};

}  // namespace Brisko::UI::Animations
