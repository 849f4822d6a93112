/*
 * Moves between the main menu and the game screen and checks the order of the navigator's events,
 * the visibility and opacity of both views, and which view is current. The target becomes current
 * as soon as the transition begins, whereas hiding the old screen and reporting the new one as
 * shown may wait for fades. Menu to game has such fades; game to menu has none, and a first screen
 * has nothing to hide. The remaining tests cover registration: duplicates, unknown screens and a
 * view destroyed halfway through a fade.
 */
#include "ui/ViewsTestSupport.h"

#include "ui/views/ScreenNavigator.h"

#include <string>

namespace Brisko::Testing {
namespace {

using Navigator = UI::Views::ScreenNavigator<Screen>;

// Records the navigator's four events in order, e.g. "StartShowing:Game".
struct EventRecorder {
    // Only events after construction are recorded, so tests set up their screens first and create
    // the recorder just before the change they examine.
    explicit EventRecorder(Navigator& navigator) {
        navigator.OnStartShowing.Add([this](Screen s) { Add("StartShowing", s); });
        navigator.OnStartHiding.Add([this](Screen s) { Add("StartHiding", s); });
        navigator.OnHidden.Add([this](Screen s) { Add("Hidden", s); });
        navigator.OnShown.Add([this](Screen s) { Add("Shown", s); });
    }
    void Add(const char* what, Screen s) {
        events.push_back(std::string(what) + ":" + UI::Views::EnumName(s));
    }
    std::vector<std::string> events;
};

class ScreenNavigatorTest : public ViewsTest {};

TEST_F(ScreenNavigatorTest, ViewsStartAsAuthoredAndRegisterThemselves) {
    AddBothScreens();
    EXPECT_EQ(Navigator::Instance().RegisteredScreen(Screen::MainMenu), mainMenu);
    EXPECT_EQ(Navigator::Instance().RegisteredScreen(Screen::Game), game);
    EXPECT_TRUE(NodeActive(mainMenu));
    EXPECT_FALSE(NodeActive(game));
    EXPECT_FALSE(game->IsVisible());
    // The initial state is not a change.
    EXPECT_TRUE(game->visibilityChanges.empty());
}

TEST_F(ScreenNavigatorTest, FirstScreenIsShownAtOnceWithoutAnimation) {
    mainMenu = AddScreen(Screen::MainMenu, false);
    EventRecorder recorder(Navigator::Instance());
    mediator->ShowMainMenuScreen();
    EXPECT_TRUE(mainMenu->IsVisible());
    EXPECT_TRUE(NodeActive(mainMenu));
    EXPECT_EQ(Navigator::Instance().CurrentScreenView(), mainMenu);
    // There is no previous screen, hence no StartHiding or Hidden. Shown is reported within the
    // call.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"StartShowing:MainMenu", "Shown:MainMenu"}));
    EXPECT_FALSE(UI::Animations::UIAnimationSystem::HasAnimation(mainMenu));
}

TEST_F(ScreenNavigatorTest, MainMenuToGameFadesBothAndReportsEachEnd) {
    AddBothScreens();
    EventRecorder recorder(Navigator::Instance());
    mediator->ShowGameScreen();
    // Both are visible during the transition; the game screen is current at once.
    EXPECT_TRUE(mainMenu->IsVisible());
    EXPECT_TRUE(game->IsVisible());
    EXPECT_EQ(Navigator::Instance().CurrentScreenView(), game);
    // Neither end has been reported yet; Hidden and Shown follow only as the fades finish in later
    // frames.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"StartShowing:Game", "StartHiding:MainMenu"}));
    // 0.25 s of fade-out: the menu lands on 0 at frame 15 and is hidden on the frame after.
    int hiddenAt = -1;
    int shownAt = -1;
    for (int frame = 1; frame <= 40; ++frame) {
        runtime->Step();
        if (hiddenAt < 0 && !mainMenu->IsVisible()) {
            hiddenAt = frame;
        }
        const auto& events = recorder.events;
        // Looking at the last event is enough, because Shown:Game closes the sequence and stays
        // last for the rest of the loop.
        if (shownAt < 0 && !events.empty() && events.back() == "Shown:Game") {
            shownAt = frame;
        }
    }
    // One frame of tolerance either way, as summed frame times may reach the end of a fade a step
    // earlier or later.
    EXPECT_NEAR(hiddenAt, 16, 1);
    EXPECT_NEAR(shownAt, 31, 1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"StartShowing:Game", "StartHiding:MainMenu",
                                                         "Hidden:MainMenu", "Shown:Game"}));
    EXPECT_FLOAT_EQ(Alpha(game), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(mainMenu), 0.0f);
    EXPECT_FALSE(NodeActive(mainMenu));
}

TEST_F(ScreenNavigatorTest, GoingToTheCurrentScreenHidesAndShowsItAgainWithoutShown) {
    EnterGame();
    // Entering the game has already changed the visibility; clearing leaves only the changes of
    // the repeated call.
    game->visibilityChanges.clear();
    EventRecorder recorder(Navigator::Instance());
    mediator->ShowGameScreen();
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"StartShowing:Game", "StartHiding:Game", "Hidden:Game"}));
    // The view is really switched off and on again, both within the call, since no frame is
    // stepped before this check.
    EXPECT_EQ(game->visibilityChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(game->IsVisible());
    EXPECT_TRUE(NodeActive(game));
    EXPECT_EQ(Navigator::Instance().CurrentScreenView(), game);
}

TEST_F(ScreenNavigatorTest, TransitionWithoutPairHidesAtOnceAndKeepsTheTargetsLastLook) {
    EnterGame();
    EventRecorder recorder(Navigator::Instance());
    mediator->ShowMainMenuScreen();
    EXPECT_FALSE(game->IsVisible());
    EXPECT_TRUE(mainMenu->IsVisible());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"StartShowing:MainMenu", "StartHiding:Game", "Hidden:Game"}));
    // The menu's fade-out left it transparent; nothing fades it back in.
    Frames(40);
    EXPECT_FLOAT_EQ(Alpha(mainMenu), 0.0f);
    // Still three after 40 frames: without an animation for this pair, no Shown:MainMenu follows,
    // unlike for a first screen.
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(ScreenNavigatorTest, RegistrationFailuresAreLoggedAndKeepTheFirstView) {
    mainMenu = AddScreen(Screen::MainMenu, true);
    TestScreenView* duplicate = AddScreen(Screen::MainMenu, true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Unable to register screen \"MainMenu\", cuz it has already registered"));
    EXPECT_EQ(Navigator::Instance().RegisteredScreen(Screen::MainMenu), mainMenu);

    // Destroying the refused duplicate leaves the registered view in place.
    Engine::GameObject::Destroy(duplicate->GetGameObject());
    runtime->Step();
    EXPECT_EQ(Navigator::Instance().RegisteredScreen(Screen::MainMenu), mainMenu);

    mediator->ShowGameScreen();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Unable to show screen \"Game\", cuz it hasn't registered yet"));
    // Unregistering an unknown screen returns null and logs a warning.
    EXPECT_EQ(Navigator::Instance().UnregisterScreen(Screen::Game), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Unable to unregister screen \"Game\", cuz it hasn't registered yet"));
}

TEST_F(ScreenNavigatorTest, DestroyedScreenUnregistersThenRunsItsHookAndItsFadeEndsQuietly) {
    AddBothScreens();
    mediator->ShowGameScreen();
    // Three frames into a fade-out of about fifteen, so the menu is destroyed while its animation
    // is running.
    Frames(3);
    int hooks = 0;
    // Starts out non-null on purpose: finding null afterwards shows that the hook ran and that the
    // menu was already unregistered by then.
    UI::Views::ScreenView<Screen>* registeredAtHook = mainMenu;
    mainMenu->onScreenDestroy = [&] {
        ++hooks;
        registeredAtHook = Navigator::Instance().RegisteredScreen(Screen::MainMenu);
    };
    Engine::GameObject::Destroy(mainMenu->GetGameObject());
    runtime->Step();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(registeredAtHook, nullptr);
    // Enough for the game screen's own fade to finish, which must reach full opacity although the
    // menu it replaced is gone.
    Frames(40);
    EXPECT_TRUE(game->IsVisible());
    EXPECT_FLOAT_EQ(Alpha(game), 1.0f);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace Brisko::Testing
