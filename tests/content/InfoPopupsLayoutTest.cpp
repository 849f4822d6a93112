/*
 * Loads the layout of the info popups from three sources and checks what each gives: the file in
 * the data folder, a JSON text with faulty entries, and a text that is not JSON. The first test
 * reads from the asset root, while the other two put a LayoutFile in place, whose asset reader
 * answers for the layout's path alone. A LogCapture made before the runtime collects the messages
 * the assertions look for. Loading returns a layout in all three cases, so a fault shows in the
 * log and in the values that stayed at their defaults.
 */
#include "content/InfoPopupsLayout.h"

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
        // The reader captures its own copy of the text, because the constructor's argument is gone
        // by the time Load asks for the file.
        Engine::Assets::SetReader([text](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
            if (path == InfoPopupsLayout::File) {
                return std::vector<std::uint8_t>(text.begin(), text.end());
            }
            return std::nullopt;
        });
    }
    // The reader is global state: without this reset it would go on serving the text to later
    // tests in the same process.
    ~LayoutFile() { Engine::Assets::SetReader(nullptr); }
};

TEST(InfoPopupsLayoutTest, TheShippedFileLoadsWithoutProblems) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    const InfoPopupsLayout layout = InfoPopupsLayout::Load();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(layout.welcomeBack.claimLabel, "Claim");
    EXPECT_EQ(layout.statistic.captions[5], "Reinvestments");
    EXPECT_FALSE(layout.highScore.frame.centered);
}

// Each bad entry is logged with its path and keeps its default; the good ones around it are read.
TEST(InfoPopupsLayoutTest, BadEntriesKeepTheirDefaults) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    LayoutFile file(R"({
        "welcomeBack": {"title": 5, "claimLabel": "Take it", "sheetHeight": 99999},
        "statistic": {"captions": ["only one"], "rowHeight": "tall"},
        "highScore": {"centered": "yes", "rowHeight": 90}
    })");
    const InfoPopupsLayout layout = InfoPopupsLayout::Load();
    const InfoPopupsLayout defaults;
    EXPECT_EQ(layout.welcomeBack.frame.title, defaults.welcomeBack.frame.title);
    EXPECT_EQ(layout.welcomeBack.claimLabel, "Take it");
    EXPECT_EQ(layout.welcomeBack.frame.sheetHeight, defaults.welcomeBack.frame.sheetHeight);
    // A list with too few entries is refused as a whole and does not fill the first caption; the
    // test above reads captions[5], so at least six are needed.
    EXPECT_EQ(layout.statistic.captions, defaults.statistic.captions);
    EXPECT_EQ(layout.statistic.rowHeight, defaults.statistic.rowHeight);
    EXPECT_FALSE(layout.highScore.frame.centered);
    EXPECT_EQ(layout.highScore.rowHeight, 90);
    for (const char* path : {"welcomeBack.title", "welcomeBack.sheetHeight", "statistic.captions",
                             "statistic.rowHeight", "highScore.centered"}) {
        EXPECT_TRUE(log.ContainsText(std::string("ui/info-popups.json: ") + path)) << path;
    }
}

TEST(InfoPopupsLayoutTest, AFileThatIsNotJsonGivesTheDefaults) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    LayoutFile file("{not json");
    const InfoPopupsLayout layout = InfoPopupsLayout::Load();
    EXPECT_EQ(layout.statistic.saveLabel, InfoPopupsLayout{}.statistic.saveLabel);
    EXPECT_TRUE(log.ContainsText("ui/info-popups.json"));
}

}  // namespace
}  // namespace Brisko::Content
