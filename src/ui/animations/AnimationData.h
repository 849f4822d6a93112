#pragma once

namespace Brisko::UI::Animations {

struct AnimationData {
    // Seconds.
    float duration = 0;
};

}  // namespace Brisko::UI::Animations
