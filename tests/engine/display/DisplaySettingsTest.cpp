/*
 * Loads the display settings from their JSON file and checks both the values and the log. The
 * first test reads the file in the source tree's data directory; the second serves short texts
 * from memory in its place. A bad value has to leave the default standing and log an error with
 * the member's path and its allowed range. Root and reader are set through static calls on Assets,
 * so a served text must be installed before Load and taken out afterwards.
 */
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/display/DisplaySettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Engine {
namespace {

struct ServedFile {
    explicit ServedFile(std::string text) {
        // The reader keeps its own copy of the text, since it is called after the constructor has
        // returned. Paths other than the settings file yield nothing.
        Assets::SetReader([text](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
            if (path != DisplaySettings::File) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(text.begin(), text.end());
        });
    }
    ~ServedFile() { Assets::SetReader(nullptr); }
};

TEST(DisplaySettingsTest, ShippedFileIsTheDefaultPortraitWindowWithoutInsets) {
    Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    LogCapture log;
    const DisplaySettings settings = DisplaySettings::Load();
    EXPECT_EQ(settings.width, 540);
    EXPECT_EQ(settings.height, 960);
    EXPECT_EQ(settings.simulateNotch, 0);
    EXPECT_EQ(settings.gestureBar, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST(DisplaySettingsTest, ValuesAreReadAndBadOnesKeepTheirDefaults) {
    struct Case {
        const char* json;
        DisplaySettings expected;
        const char* error;  // nullptr: none
    };
    // The expected values stand in the order width, height, simulateNotch, gestureBar. With
    // simulateNotch at -4, below its minimum of 0, the result is the plain default {540, 960, 0,
    // 0}.
    const Case cases[] = {
        {R"({"window": {"width": 720, "height": 1280}, "simulateNotch": 60, "gestureBar": 32})",
         {720, 1280, 60, 32},
         nullptr},
        {R"({"simulateNotch": -4})",
         {540, 960, 0, 0},
         "settings/display.json: simulateNotch: -4 is not a whole number from 0 to 4096"},
        {R"({"window": {"width": "wide"}})",
         {540, 960, 0, 0},
         "settings/display.json: window.width: \"wide\" is not a whole number from 64 to 16384"},
        {R"({"gestureBar": 1.5})",
         {540, 960, 0, 0},
         "settings/display.json: gestureBar: 1.5 is not a whole number from 0 to 4096"},
        {"[1, 2]", {540, 960, 0, 0}, "settings/display.json: not a JSON object; using the default window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Both guards are made anew for each case and before Load: the reader to supply the text,
        // the capture so that errors of an earlier case are not counted.
        ServedFile file(c.json);
        LogCapture log;
        const DisplaySettings settings = DisplaySettings::Load();
        EXPECT_EQ(settings.width, c.expected.width);
        EXPECT_EQ(settings.height, c.expected.height);
        EXPECT_EQ(settings.simulateNotch, c.expected.simulateNotch);
        EXPECT_EQ(settings.gestureBar, c.expected.gestureBar);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
        }
    }
}

}  // namespace
}  // namespace Engine
