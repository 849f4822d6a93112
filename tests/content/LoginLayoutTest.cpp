/*
 * Parses the login screen's layout from JSON text and checks both the values and the reported
 * problems. The first test takes the file from the data folder and expects no problem. The second
 * takes one faulty text per case and expects one problem, the same text in the error log, and the
 * defaults kept. FromJson returns a usable layout even for a text that is not JSON, so callers
 * learn of faults through the list and the log.
 */
#include "content/LoginLayout.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brisko::Content {
namespace {

TEST(LoginLayoutTest, TheShippedLayoutLoadsWithoutProblems) {
    Engine::LogCapture log;
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    std::vector<std::string> problems;
    LoginLayout layout =
        LoginLayout::FromJson(Engine::Assets::ReadText(LoginLayout::File).value(), &problems);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(layout.cardWidth, 960);
    // The alpha byte B0 is 176, held as a fraction of 255: about 0.69.
    EXPECT_EQ(layout.shade.a, 0xB0 / 255.0f);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST(LoginLayoutTest, FaultyValuesKeepTheirDefaultsAndAreReported) {
    struct Case {
        std::string json;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {R"({"card": {"width": -5}})", "ui/login.json: card.width: must be a number from 0 to 10000"},
        {R"({"row": {"height": "tall"}})", "ui/login.json: row.height: must be a number from 0 to 10000"},
        {R"({"colors": {"action": "orange"}})",
         "ui/login.json: colors.action: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"fontSizes": []})", "ui/login.json: fontSizes: must be an object"},
        {R"([1, 2])", "ui/login.json: (root): is not a JSON object"},
        {"{broken", "ui/login.json: (root): is not a JSON object"},
    };
    const LoginLayout defaults;
    for (const Case& c : cases) {
        // The log and the list are new for each case, so a problem from an earlier case cannot
        // satisfy a later one.
        Engine::LogCapture log;
        std::vector<std::string> problems;
        LoginLayout layout = LoginLayout::FromJson(c.json, &problems);
        // The whole list is compared: a fault is reported once, with nothing beside it.
        EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.json;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.problem)) << c.json;
        EXPECT_EQ(layout.cardWidth, defaults.cardWidth) << c.json;
        EXPECT_EQ(layout.rowHeight, defaults.rowHeight) << c.json;
        EXPECT_EQ(layout.action.r, defaults.action.r) << c.json;
    }
}

}  // namespace
}  // namespace Brisko::Content
