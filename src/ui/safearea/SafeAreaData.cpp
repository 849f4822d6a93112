/*
 * Defines the all-default value that marks a safe area not computed yet, and a text form with
 * offsets and anchors on separate lines.
 */
#include "ui/safearea/SafeAreaData.h"

#include <fmt/format.h>

namespace Brisko::UI::SafeArea {

const SafeAreaData SafeAreaData::empty{};

namespace {

std::string Pair(Engine::Vector2 v) {
    return fmt::format("({0}, {1})", v.x, v.y);
}

}  // namespace

std::string SafeAreaData::ToString() const {
    return fmt::format("offsets: {0}\n anchor min: {1} \n anchor max: {2}", offsets.ToString(),
                       Pair(anchorMin), Pair(anchorMax));
}

}  // namespace Brisko::UI::SafeArea
