#pragma once
// What the progress popups' tests share: room levels written as the data file writes them.

#include "economy/EconomyTestSupport.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Brisko::Testing {

// `count` levels, each with its room (free) and five furnishings costing 10 x level (the first workplace is
// free and in place from the start).
inline std::string LevelsJson(int count) {
    std::string levels;
    for (int level = 1; level <= count; ++level) {
        std::string items;
        for (const char* type : {"Room", "Workplace", "Bed", "Lamp", "Posters", "Shelf"}) {
            const bool free =
                std::string_view(type) == "Room" || (level == 1 && std::string_view(type) == "Workplace");
            items += fmt::format(R"({0}{{"type": "{1}", "prefab": "{1}{2}", "name": "{1} {2}",
                "price": {{"currency": "TapCoin", "amount": "{3}"}}, "preview": "p"}})",
                                 items.empty() ? "" : ",", type, level, free ? 0 : 10 * level);
        }
        levels += fmt::format(R"({0}{{"levelName": "Level {1}", "itemsList": [{2}]}})",
                              levels.empty() ? "" : ",", level, items);
    }
    return fmt::format(R"({{"levels": [{0}]}})", levels);
}

}  // namespace Brisko::Testing
