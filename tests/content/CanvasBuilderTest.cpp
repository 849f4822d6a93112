/*
 * Checks the canvas that the game builds while booting, and the theme and layout files that give
 * it its look. Tests of the screen call Boot and then reach the current view through the shared
 * navigator, while tests of the files call the loaders directly and need no boot. Whatever has to
 * influence the canvas, such as a safe area or an additional part, must be set before Boot,
 * because the canvas is built during it. Problems in the files do not stop a load; they are found
 * in the captured log.
 */
#include "core/GameTestSupport.h"

#include "content/CanvasBuilder.h"
#include "content/GameScenes.h"
#include "content/MainMenuLayout.h"
#include "content/Theme.h"
#include "core/Helpers.h"
#include "core/Scene.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/screens/GameScreenView.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UICanvas.h"
#include "ui/views/UIMediator.h"

#include <algorithm>
#include <map>

namespace Brisko::Testing {
namespace {

using UI::Screens::MainMenuScreenView;
using UI::Views::Screen;

// Serves only the named files, from memory.
void ServeFiles(std::map<std::string, std::string, std::less<>> files) {
    // The reader keeps its own copy of the map because it is called long after this function has
    // returned. A path outside the map gives nullopt, which the loaders see as a file that cannot
    // be read. The std::less<> comparison lets a string_view be looked up without making a string
    // first.
    Engine::Assets::SetReader([files](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
        auto it = files.find(path);
        if (it != files.end()) {
            return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
        }
        return std::nullopt;
    });
}

class CanvasBuilderTest : public GameTest {
protected:
    CanvasBuilderTest() { Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data"); }
    // The reader is shared by the whole process and would otherwise go on serving a test's
    // in-memory files to the tests after it.
    ~CanvasBuilderTest() override { Engine::Assets::SetReader(nullptr); }

    // The real boot: the boot scene with GameCore, then the main scene with the canvas.
    void Boot() {
        // The shipped configuration: the world part checks its drop and level data as the game does.
        Content::RegisterGameScenes(*runtime);
        // The scenes have to be registered before one can be loaded by its index. The two steps of
        // zero length let the scene changes happen without game time passing; the last step runs a
        // normal frame on the finished main scene.
        runtime->Scenes().LoadScene(static_cast<int>(Game::Logic::Core::Scene::Boot));
        runtime->Step(0.0);
        runtime->Step(0.0);
        runtime->Step();
    }
    // Gives null when there is no current screen or another one is shown, so tests check the
    // result before using it.
    MainMenuScreenView* MainMenu() {
        return dynamic_cast<MainMenuScreenView*>(
            UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
    }
};

TEST_F(CanvasBuilderTest, BootShowsTheMainMenuOnTheCanvas) {
    Boot();
    EXPECT_NE(UI::Views::UIMediator::Instance(), nullptr);
    ASSERT_NE(UI::Views::UICanvas::Instance(), nullptr);
    // The reference layout's units: the 540 x 960 screen shows 1080 x 1920 of them.
    EXPECT_EQ(UI::Views::UICanvas::Instance()->CanvasRectSize(), Engine::Vector2(1080, 1920));
    MainMenuScreenView* menu = MainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_TRUE(menu->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(menu->StartGameButton(), nullptr);
    EXPECT_TRUE(menu->StartGameButton()->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(menu->LoginScreen()->ActiveSelf());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST_F(CanvasBuilderTest, StartButtonUncoversTheLogInPanelWithItsHint) {
    Boot();
    MainMenuScreenView* menu = MainMenu();
    ASSERT_NE(menu, nullptr);
    menu->StartGameButton()->Press();
    EXPECT_FALSE(menu->StartGameButton()->GetGameObject()->ActiveSelf());
    Engine::GameObject* login = menu->LoginScreen();
    EXPECT_TRUE(login->ActiveSelf());
    Engine::UI::Text* hint = nullptr;
    // The panel holds several texts, so the hint is picked by its object name; hint stays null
    // when none has it.
    for (auto* text : login->GetComponentsInChildren<Engine::UI::Text>()) {
        hint = text->GetGameObject()->Name() == "LogHint" ? text : hint;
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetText(), "Log in with your Corvalo Multiverse account.");

    // Shown again, the menu is back on its start page.
    menu->SetInvisible();
    menu->SetVisible();
    EXPECT_TRUE(menu->StartGameButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(login->ActiveSelf());
}

TEST_F(CanvasBuilderTest, MenuContentKeepsInsideTheSafeAreaWhileItsBackdropFillsTheScreen) {
    // The area runs from y = 64 to 64 + 836 = 900 on the 960 pixel high screen, which leaves 64
    // pixels free at the bottom and 60 at the top. It is set before the boot so that the menu is
    // laid out with it.
    runtime->GetDisplay().SetSafeArea(Engine::Rect(0, 64, 540, 836));
    Boot();
    MainMenuScreenView* menu = MainMenu();
    ASSERT_NE(menu, nullptr);
    const Engine::Rect title =
        menu->GetGameObject()->GetComponentInChildren<Engine::UI::Text>()->GetRectTransform()->ScreenRect();
    // With y counted upwards, the upper edge of the title must stay at or below 900, the top of
    // the safe area.
    EXPECT_LE(title.YMax(), 900.0f);
    const Engine::Rect start = menu->StartGameButton()->GetRectTransform()->ScreenRect();
    // 250 reference units above the safe bottom: 125 pixels above the 64 pixel gesture bar.
    EXPECT_NEAR(start.y, 64 + 125, 0.5f);
    // The root of the menu ignores the safe area and covers all 540 x 960 pixels, so no bare strip
    // is left at the edges.
    const Engine::Rect menuRect = menu->Root()->ScreenRect();
    EXPECT_EQ(menuRect, Engine::Rect(0, 0, 540, 960));
}

// The menu covers the room: a touch anywhere on it belongs to the interface, not to the house.
TEST_F(CanvasBuilderTest, TouchesOnTheMainMenuNeverReachTheRoom) {
    Boot();
    // Two points near opposite corners and one in the middle, in pixels of the 540 x 960 screen.
    for (const Engine::Vector2 point :
         {Engine::Vector2(10, 10), Engine::Vector2(270, 480), Engine::Vector2(530, 950)}) {
        EXPECT_TRUE(Utils::Helpers::IsPointerOverUIElement(point)) << point.x << "," << point.y;
    }
}

TEST_F(CanvasBuilderTest, OpenGameSceneAsksTheMediatorForTheGameScreen) {
    Boot();
    MainMenu()->openGameScene();
    // The fade from the menu to the game screen runs its course.
    for (int i = 0; i < 180; ++i) {
        runtime->Step(1.0 / 60.0);
    }
    EXPECT_NE(dynamic_cast<UI::Screens::GameScreenView*>(
                  UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView()),
              nullptr);
    EXPECT_FALSE(log.ContainsText("Unable to show screen"));
}

TEST_F(CanvasBuilderTest, CanvasPartsAreBuiltAfterTheMainMenuWithItsLayers) {
    std::vector<std::string> seen;
    // The parts are added before the boot, which calls them while it builds the canvas. The checks
    // inside the callback run at that moment, so they show what a part can rely on: the menu and
    // its login form exist, and popups have a layer of their own directly under the canvas.
    Content::CanvasBuilder::AddCanvasPart("GameScreen", [&seen](Content::CanvasBuildContext& context) {
        seen.push_back("GameScreen");
        EXPECT_NE(context.mainMenu, nullptr);
        EXPECT_NE(context.loginForm, nullptr);
        EXPECT_NE(context.screens, context.popups);
        EXPECT_EQ(context.popups->GetGameObject()->Parent(), context.canvas->GetGameObject());
    });
    Content::CanvasBuilder::AddCanvasPart(
        "Popups", [&seen](Content::CanvasBuildContext&) { seen.push_back("Popups"); });
    Boot();
    // Both parts ran exactly once and in the order they were added.
    EXPECT_EQ(seen, (std::vector<std::string>{"GameScreen", "Popups"}));
    // The game's own parts follow those added before the boot.
    const std::vector<std::string> names = Content::CanvasBuilder::CanvasPartNames();
    // The size is checked first because the next line moves an iterator two places on, which must
    // not pass the end of the list.
    ASSERT_GE(names.size(), seen.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + seen.size()), seen);
}

TEST_F(CanvasBuilderTest, BadThemeAndLayoutEntriesAreLoggedAndKeepTheirDefaults) {
    // Good and bad entries are mixed to show that each one is judged alone. "#FF7A" has the wrong
    // number of digits, sparkle is a proper colour for a role that does not exist, and -3 is a
    // number but out of range. The valid coin colour between them must still be taken.
    ServeFiles({{"ui/theme.json",
                 R"({"palette": {"primary": "#FF7A", "coin": "#010203", "sparkle": "#FFFFFF"},
                     "radii": {"medium": "big"}, "type": {"title": {"size": -3}},
                     "canvas": {"referenceResolution": [0, 1920]}})"},
                {"ui/main-menu.json", R"({"title": {"text": 5, "size": [10, -1]}, "startButton": []})"}});
    const Content::Theme theme = Content::Theme::Load();
    // A Theme made without loading holds the built-in values, which makes it the reference for the
    // entries that were rejected.
    const Content::Theme defaults;
    EXPECT_EQ(theme.palette.primary, defaults.palette.primary);
    EXPECT_EQ(theme.palette.coin, Engine::Color::FromRGBA8(1, 2, 3));
    EXPECT_EQ(theme.radii.medium, defaults.radii.medium);
    EXPECT_EQ(theme.type.title.size, defaults.type.title.size);
    // One bad side rejects the pair: from [0, 1920] the valid 1920 is not taken either.
    EXPECT_EQ(theme.referenceResolution, defaults.referenceResolution);
    const char* themeProblems[] = {
        "ui/theme.json: palette.primary: \"#FF7A\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"",
        "ui/theme.json: palette.sparkle: unknown colour role",
        "ui/theme.json: radii.medium: \"big\" is not a number",
        "ui/theme.json: canvas.referenceResolution: both sides must be above 0",
    };
    for (const char* problem : themeProblems) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, problem)) << problem;
    }
    // Just the start of the message is checked, so the allowed range named after it can change
    // without breaking the test.
    EXPECT_TRUE(log.ContainsText("ui/theme.json: type.title.size: -3 is outside"));

    const Content::MainMenuLayout layout = Content::MainMenuLayout::Load();
    EXPECT_EQ(layout.title.text, "Brisko");
    // As with the resolution, the valid width 10 in [10, -1] is dropped together with the negative
    // height.
    EXPECT_EQ(layout.title.box.size, Content::MainMenuLayout{}.title.box.size);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ui/main-menu.json: title.text: 5 is not a text"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "ui/main-menu.json: title.size: a size cannot be negative"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ui/main-menu.json: startButton: expected an object, found []"));
}

TEST_F(CanvasBuilderTest, MissingOrBrokenFilesGiveTheBuiltInLook) {
    // This covers two kinds of failure: the theme file is there but cannot be parsed, and the menu
    // file is not served at all. Both must leave usable built-in values and log a message of their
    // own.
    ServeFiles({{"ui/theme.json", "{ not json"}});
    const Content::Theme theme = Content::Theme::Load();
    EXPECT_EQ(theme.palette.surface, Content::Theme{}.palette.surface);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ui/theme.json: (root): not valid JSON; using the built-in values"));
    // The returned layout is not used; the call is made for the message it logs.
    Content::MainMenuLayout::Load();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "ui/main-menu.json: (root): the file cannot be read; using the built-in values"));
}

TEST_F(CanvasBuilderTest, ShippedFilesAreClean) {
    // No reader is installed here, so both loaders read the real files below the root set in the
    // constructor. An entry they reject in those files fails this test through its logged error.
    Content::Theme::Load();
    Content::MainMenuLayout::Load();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace Brisko::Testing
