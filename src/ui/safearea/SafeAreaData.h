#pragma once
// The insets and the safe rectangle in relative screen units ((0, 0) bottom-left, (1, 1) top-right).

#include "engine/base/Math.h"
#include "ui/safearea/SafeAreaOffsets.h"

#include <string>

namespace Brisko::UI::SafeArea {

struct SafeAreaData {
    SafeAreaOffsets offsets;
    Engine::Vector2 anchorMin;
    Engine::Vector2 anchorMax;

    // Offsets zero and both anchors (0, 0).
    static const SafeAreaData empty;

    std::string ToString() const;
    bool operator==(const SafeAreaData&) const = default;
};

}  // namespace Brisko::UI::SafeArea
