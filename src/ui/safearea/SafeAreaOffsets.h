#pragma once
// The insets of the safe area, in screen pixels.

#include <string>

namespace Brisko::UI::SafeArea {

struct SafeAreaOffsets {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;

    static const SafeAreaOffsets zero;

    // "top: 1.000, bottom: 2.000, left: 0.000, right: 0.000"
    std::string ToString() const;
    bool operator==(const SafeAreaOffsets&) const = default;
};

}  // namespace Brisko::UI::SafeArea
