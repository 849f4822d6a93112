#pragma once
// An animation of a view's rectangle or group opacity. A stopped animation never calls its completion.

#include "ui/animations/AnimationData.h"

#include <functional>

namespace Brisko::UI::Views {
class IAnimatableView;
}

namespace Brisko::UI::Animations {

// Completions of animations and transitions; any may be empty.
using AnimationCallback = std::function<void()>;

class IAnimation {
public:
    virtual ~IAnimation() = default;
    // Returns this animation.
    virtual IAnimation* Play(Views::IAnimatableView* view, AnimationData animationData,
                             AnimationCallback onCompleted) = 0;
    virtual void Stop() = 0;
};

}  // namespace Brisko::UI::Animations
