/*
 * Loads the game screen's layout from the shipped data and from deliberately faulty texts, and
 * checks both the result and the logged errors. A default-constructed GameScreenLayout holds the
 * built-in values and serves as the yardstick, with Kinds reducing a button list to its order.
 * LayoutFile replaces the asset reader for as long as it exists, so it must be created before Load
 * is called and stay alive until Load returns.
 */
#include "content/GameScreenLayout.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Sprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Brisko::Content {
namespace {

// Serves one text as the layout file.
struct LayoutFile {
    // The text is copied into the lambda, so the reader does not depend on the caller's string.
    // Any path other than the layout file is answered as missing.
    explicit LayoutFile(std::string text) {
        Engine::Assets::SetReader([text](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
            if (path == GameScreenLayout::File) {
                return std::vector<std::uint8_t>(text.begin(), text.end());
            }
            return std::nullopt;
        });
    }
    ~LayoutFile() { Engine::Assets::SetReader(nullptr); }
};

// Compares which buttons there are and in what order. Labels, icons and the danger flag are not
// covered and need checks of their own.
std::vector<GameScreenButtonKind> Kinds(const GameScreenLayout& layout) {
    std::vector<GameScreenButtonKind> kinds;
    for (const GameScreenButton& button : layout.buttons) {
        kinds.push_back(button.kind);
    }
    return kinds;
}

TEST(GameScreenLayoutTest, TheShippedLayoutAndItsIconsLoadWithoutProblems) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    // Reads the real data directory, so editing the shipped layout can fail this test.
    // BRISKO_SOURCE_DIR has to be supplied by the build as a string.
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    const GameScreenLayout layout = GameScreenLayout::Load();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
    // Every button once, in the footer's order.
    EXPECT_EQ(Kinds(layout), Kinds(GameScreenLayout{}));
    EXPECT_EQ(layout.buttons[6].label, "High score");
    EXPECT_TRUE(layout.buttons[7].danger);
    EXPECT_EQ(layout.headerHeight, 372);
    EXPECT_EQ(layout.gemsRuxo.unit, "RUXO");

    // Every icon the layout names is drawn from the same file.
    EXPECT_EQ(Engine::UI::Sprites::LoadIcons(GameScreenLayout::File), 13);
    // A set, so an icon used in several places is looked up once.
    std::set<std::string> icons{layout.coins.icon, layout.gems.icon, layout.gemsRuxo.icon,
                                layout.earningSpeedIcon};
    for (const GameScreenButton& button : layout.buttons) {
        icons.insert(button.icon);
    }
    for (const std::string& icon : icons) {
        EXPECT_NE(Engine::UI::Sprites::Get(icon), nullptr) << icon;
    }
    // The log has not been cleared since the start, so this second check adds the errors of
    // loading and looking up the icons.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST(GameScreenLayoutTest, FaultyEntriesAreReportedAndKeepTheirDefaults) {
    struct Case {
        std::string json;
        std::string problem;
    };
    // Each text holds a single fault, so that the count of errors below can be exact.
    const std::vector<Case> cases = {
        {R"({"header": {"height": -1}})", "ui/game-screen.json: header.height: -1 is outside 0 .. 1920"},
        {R"({"colors": {"pill": "dark"}})",
         "ui/game-screen.json: colors.pill: \"dark\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"coins": {"size": [-5, 10]}})", "ui/game-screen.json: coins.size: a size cannot be negative"},
        {R"({"buttons": {"items": {"opens": "Room"}}})",
         "ui/game-screen.json: buttons.items: expected a list of buttons; using the built-in ones"},
        {"[1]", "ui/game-screen.json: (root): expected an object; using the built-in values"},
    };
    const GameScreenLayout defaults;
    for (const Case& c : cases) {
        // Created anew for each case, so the count starts at zero and no message carries over.
        Engine::LogCapture log;
        LayoutFile file(c.json);
        const GameScreenLayout layout = GameScreenLayout::Load();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.problem)) << c.json;
        // One fault must give one report. A buttons value that is no list, for instance, must not
        // also report every kind as having no button.
        EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 1u) << c.json;
        // All four values are compared in every case, so a fault in one section must not disturb
        // the others either.
        EXPECT_EQ(layout.headerHeight, defaults.headerHeight) << c.json;
        EXPECT_EQ(layout.colors.pill, defaults.colors.pill) << c.json;
        EXPECT_EQ(layout.coins.box.size, defaults.coins.box.size) << c.json;
        EXPECT_EQ(Kinds(layout), Kinds(defaults)) << c.json;
    }
}

// A list of buttons replaces the built-in one; entries that cannot be a button are left out, each reported,
// and so is every kind no entry opens.
TEST(GameScreenLayoutTest, ButtonListsKeepWhatCanBeAButton) {
    Engine::LogCapture log;
    // Five entries, two of them usable: a repeated Shop, the unknown kind "Garden" and the number
    // 7 are the ones to be left out.
    LayoutFile file(R"({"buttons": {"items": [
        {"opens": "Close", "label": "Quit", "icon": "close", "danger": true},
        {"opens": "Shop", "label": "Shop"},
        {"opens": "Shop", "label": "Shop again"},
        {"opens": "Garden"},
        7]}})");
    const GameScreenLayout layout = GameScreenLayout::Load();
    // The order is that of the file, with Close first, and not the order of the built-in list.
    ASSERT_EQ(Kinds(layout), (std::vector{GameScreenButtonKind::Close, GameScreenButtonKind::Shop}));
    EXPECT_EQ(layout.buttons[0].label, "Quit");
    EXPECT_TRUE(layout.buttons[0].danger);
    // The entry says nothing about danger, so the flag is false.
    EXPECT_FALSE(layout.buttons[1].danger);
    const std::string prefix = "ui/game-screen.json: ";
    // A selection and not the full report. With just Close and Shop present, six kinds have no
    // button; Room and HScore stand for them here.
    for (const std::string& problem :
         {prefix + "buttons.items[2].opens: a second \"Shop\" button is left out",
          prefix +
              "buttons.items[3].opens: \"Garden\" is not one of Room, Skins, Shop, Level, Invest, Statistic, "
              "HScore, Close; the button is left out",
          prefix + "buttons.items[4]: expected an object; the button is left out",
          prefix + "buttons.items: no button opens Room", prefix + "buttons.items: no button opens HScore"}) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, problem)) << problem;
    }
}

}  // namespace
}  // namespace Brisko::Content
