#pragma once
// Which list the skins popup shows.

#include <cstdint>

namespace Brisko::UI::Popups {

enum class SkinType : std::int32_t {
    Characters = 0,
    Pets = 1,
};

}  // namespace Brisko::UI::Popups
