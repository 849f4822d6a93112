/*
 * Defines the value with four zero insets and a one-line text form rounded to three decimals.
 */
#include "ui/safearea/SafeAreaOffsets.h"

#include <fmt/format.h>

namespace Brisko::UI::SafeArea {

const SafeAreaOffsets SafeAreaOffsets::zero{};

std::string SafeAreaOffsets::ToString() const {
    return fmt::format("top: {0:.3f}, bottom: {1:.3f}, left: {2:.3f}, right: {3:.3f}", top, bottom, left,
                       right);
}

}  // namespace Brisko::UI::SafeArea
