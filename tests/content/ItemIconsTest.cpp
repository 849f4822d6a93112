// Every entry of the data files that names a picture finds it among the item icons, each icon is its own
// (no two entries share a drawing), and they all rasterise.
#include "content/GameScreenWidgets.h"
#include "content/HeadlessGame.h"
#include "economy/LevelItemData.h"
#include "economy/PassiveEarningSettings.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Sprites.h"
#include "online/ShopConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Copies the raw pixels, four bytes each, so that drawings are compared by content and can be kept
// in a set independently of the image.
std::vector<std::uint8_t> Pixels(const Engine::Image& image) {
    return {image.Data(), image.Data() + static_cast<size_t>(image.Width() * image.Height() * 4)};
}

}  // namespace

TEST(ItemIconsTest, EveryEntryShowsItsOwnIcon) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    auto config = Brisko::Content::HeadlessGame::LoadConfig();
    // The icons have to be among the sprites before the loop below looks them up by name.
    Brisko::Content::GameScreenWidgets::EnsureIcons();

    // Names from levels, characters, pets, investments and the shop go into one list, so a drawing
    // shared between two kinds of entry counts as a duplicate too.
    std::vector<std::string> names;
    for (const auto& level : config->LevelsOrderConfig().Levels()) {
        for (const auto& item : level.itemsList) {
            names.push_back(item.Preview());
        }
    }
    for (const auto& c : config->CreaturesConfig().Characters()) {
        names.push_back(c.Preview());
    }
    for (const auto& p : config->CreaturesConfig().Pets()) {
        names.push_back(p.Preview());
    }
    for (const auto& investment : config->PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
        names.push_back(investment->image);
    }
    for (const auto& item : config->ShopConfig().ItemsData()) {
        names.push_back(item->Icon());
    }
    // Guards the loop: with an empty or half-loaded configuration it would pass while checking
    // little or nothing.
    ASSERT_GT(names.size(), 90u);
    std::set<std::vector<std::uint8_t>> drawings;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        ASSERT_TRUE(Engine::UI::Sprites::Has(name));
        auto image = Engine::UI::Sprites::Get(name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), 128);
        // insert reports false when the set already holds the same bytes. Two names with identical
        // drawings fail here, and so does one name used by two entries.
        EXPECT_TRUE(drawings.insert(Pixels(*image)).second) << "drawn the same as another entry";
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}
