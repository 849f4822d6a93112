#pragma once
// How a view enters. The direction is the direction of motion: SlideUp enters from below and moves up.

#include <cstdint>
#include <string>

namespace Brisko::UI::Animations {

enum class ShowAnimation : std::int32_t {
    None = 0,
    SlideRight = 1,
    SlideLeft = 2,
    SlideUp = 3,
    SlideDown = 4,
    FadeIn = 5
};

// The value's name ("SlideUp"), or its number for a value without one.
std::string EnumName(ShowAnimation animation);

}  // namespace Brisko::UI::Animations
