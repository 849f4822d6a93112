#pragma once
// What every UI animation is given: its duration.

namespace Brisko::UI::Animations {

struct AnimationData {
    // Seconds.
    float duration = 0;
};

}  // namespace Brisko::UI::Animations
