#pragma once
// The desktop window's settings (data/settings/display.json): its size and simulated phone insets, a notch at
// the top and a gesture bar at the bottom, in drawable pixels. The window backend turns the insets into the
// display's safe area, so the safe-area adaptation can be tried without a phone.
//   { "window": { "width": 540, "height": 960 }, "simulateNotch": 60, "gestureBar": 32 }

#include "engine/json/FieldTable.h"

#include <string_view>

namespace Engine {

struct DisplaySettings {
    static constexpr std::string_view File = "settings/display.json";

    int width = 540;
    int height = 960;
    int simulateNotch = 0;
    int gestureBar = 0;

    static constexpr auto JsonFields() {
        return JsonTable(JsonGroup("window", JsonField("width", &DisplaySettings::width).Range(64, 16384),
                                   JsonField("height", &DisplaySettings::height).Range(64, 16384)),
                         JsonField("simulateNotch", &DisplaySettings::simulateNotch).Range(0, 4096),
                         JsonField("gestureBar", &DisplaySettings::gestureBar).Range(0, 4096));
    }

    // Missing file or members keep the defaults; bad values are logged with the file and the member and keep
    // theirs too.
    static DisplaySettings Load(std::string_view file = File);
};

}  // namespace Engine
