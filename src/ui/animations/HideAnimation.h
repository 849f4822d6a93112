#pragma once
// How a view leaves. The direction is the direction of motion: SlideUp leaves upwards.

#include <cstdint>
#include <string>

namespace Brisko::UI::Animations {

enum class HideAnimation : std::int32_t {
    None = 0,
    SlideRight = 1,
    SlideLeft = 2,
    SlideUp = 3,
    SlideDown = 4,
    FadeOut = 5
};

// The value's name ("SlideDown"), or its number for a value without one.
std::string EnumName(HideAnimation animation);

}  // namespace Brisko::UI::Animations
