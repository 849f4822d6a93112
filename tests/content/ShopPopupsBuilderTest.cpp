/*
 * Checks how the shop popups' layout is read from its JSON file: once from the shipped data, and
 * then from texts made up by the test. LayoutFile puts such a text in place of the file through
 * the asset reader, so it has to exist before ShopPopupsLayout::Load is called. Problems show up
 * in the captured log rather than in a return value, which is why each test opens its LogCapture
 * first.
 */
#include "content/ShopPopupsBuilder.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brisko::Content {
namespace {

// Serves one text as the layout file.
struct LayoutFile {
    explicit LayoutFile(std::string text) {
        // The lambda holds its own copy of the text, so the reader doesn't depend on the
        // constructor's argument staying alive. Any path but the layout's gets nullopt.
        Engine::Assets::SetReader([text](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
            if (path == ShopPopupsLayout::File) {
                return std::vector<std::uint8_t>(text.begin(), text.end());
            }
            return std::nullopt;
        });
    }
    // Takes the reader away at the end of the test, so that later loads don't get this text.
    ~LayoutFile() { Engine::Assets::SetReader(nullptr); }
};

TEST(ShopPopupsLayoutTest, TheShippedFileLoadsWithoutProblems) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    const ShopPopupsLayout layout = ShopPopupsLayout::Load();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(layout.shop.title, "Shop");
    EXPECT_EQ(layout.shop.petCurrencyIcon, "ruxo");
    EXPECT_EQ(layout.skins.petsLabel, "Pets");
}

// Each bad entry is logged with its path and keeps its default; the good ones around it are read.
TEST(ShopPopupsLayoutTest, BadEntriesKeepTheirDefaults) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    // Three entries are bad: a number for a title, a height that has the right type but is too
    // large, and a word for a height. Each section also has one good entry, which shows that a
    // fault doesn't end the reading of its section.
    LayoutFile file(R"({
        "shop": {"title": 5, "rowHeight": 99999, "hintHeight": 120},
        "skins": {"cellHeight": "tall", "charactersLabel": "Heroes"}
    })");
    const ShopPopupsLayout layout = ShopPopupsLayout::Load();
    const ShopPopupsLayout defaults;
    EXPECT_EQ(layout.shop.title, defaults.shop.title);
    EXPECT_EQ(layout.shop.rowHeight, defaults.shop.rowHeight);
    EXPECT_EQ(layout.shop.hintHeight, 120);
    EXPECT_EQ(layout.skins.cellHeight, defaults.skins.cellHeight);
    EXPECT_EQ(layout.skins.charactersLabel, "Heroes");
    for (const char* path : {"shop.title", "shop.rowHeight", "skins.cellHeight"}) {
        // The log must hold the file name and the dotted path together, as in
        // "ui/shop-popups.json: shop.title".
        EXPECT_TRUE(log.ContainsText(std::string("ui/shop-popups.json: ") + path)) << path;
    }
}

TEST(ShopPopupsLayoutTest, AFileThatIsNotJsonGivesTheDefaults) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    LayoutFile file("{not json");
    const ShopPopupsLayout layout = ShopPopupsLayout::Load();
    // One label stands for the whole layout here; the expected text comes from a freshly made
    // layout, so changing the default doesn't break the test.
    EXPECT_EQ(layout.skins.switchLabel, ShopPopupsLayout{}.skins.switchLabel);
    EXPECT_TRUE(log.ContainsText("ui/shop-popups.json"));
}

}  // namespace
}  // namespace Brisko::Content
