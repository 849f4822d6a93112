/*
 * Opens and closes popups through the mediator, the manager, buttons and the back key, and checks
 * two states that can differ: whether the manager counts a popup as opened, and whether its view
 * is still visible. Closing ends the first at once, while the second lasts until the hide
 * animation is over. Which animation runs depends on the popup and on the current screen, so most
 * tests enter the game first. Frames are stepped by hand, and the checks between them pin down
 * what happens at once and what takes time.
 */
#include "ui/ViewsTestSupport.h"

#include "ui/views/PopupManager.h"

namespace Brisko::Testing {
namespace {

using Manager = UI::Views::PopupManager<Screen, Popup>;

class PopupManagerTest : public ViewsTest {};

TEST_F(PopupManagerTest, WelcomeBackOpenedWhileTheMenuIsCurrentShowsAtOnceAndClosesWithItsGameSlide) {
    AddBothScreens();
    TestPopupView* welcome = AddPopup(Popup::WelcomeBack);
    // As the game screen does when it becomes visible with a bonus pending.
    game->onBecameVisible = [this] { mediator->OpenWelcomeBackPopup(); };
    // The hook above fires inside this call, while the menu still counts as the current screen, so
    // it has to be set beforehand.
    mediator->ShowGameScreen();
    ASSERT_TRUE(welcome->IsVisible());
    // No animation for (WelcomeBack, MainMenu): it stands centred and opaque from the first frame.
    EXPECT_FALSE(UI::Animations::UIAnimationSystem::HasAnimation(welcome));
    EXPECT_EQ(Position(welcome), Engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(Alpha(welcome), 1.0f);
    // Long enough for the whole screen transition, so a slide that started late would show up as a
    // changed position.
    Frames(40);
    EXPECT_EQ(Position(welcome), Engine::Vector2(0, 0));

    // Closing runs the game screen's hide animation for it: a slide upwards, then it is hidden.
    welcome->Close();
    EXPECT_TRUE(welcome->IsVisible());
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::WelcomeBack));
    Frames(5);
    EXPECT_GT(Position(welcome).y, 0.0f);
    Frames(20);
    EXPECT_FALSE(welcome->IsVisible());
    // The slide ends one full canvas height above the centre, and the hidden popup stays there.
    EXPECT_EQ(Position(welcome), Engine::Vector2(0, CanvasHeight));
}

TEST_F(PopupManagerTest, OpeningAPopupHidesTheOpenOneAtOnceWithoutItsHideAnimation) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    TestPopupView* room = AddPopup(Popup::Room);
    mediator->OpenShopPopup();
    // The show slide has to be over and the shop centred, or its unchanged position further down
    // would not prove that no hide slide began.
    Frames(20);
    ASSERT_EQ(Position(shop), Engine::Vector2(0, 0));
    mediator->OpenRoomPopup();
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_FALSE(NodeActive(shop));
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::Shop));
    // Where it stood: no slide to the right was started.
    EXPECT_EQ(Position(shop), Engine::Vector2(0, 0));
    EXPECT_TRUE(room->IsVisible());
    EXPECT_TRUE(Manager::Instance().IsOpened(Popup::Room));
}

TEST_F(PopupManagerTest, BackKeyClosesTheOpenPopupAndDuringItsHideAnimationOnlyWarns) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    mediator->OpenShopPopup();
    Frames(20);
    PressBack();
    // The manager forgets the popup as soon as it is closed, although the view is still sliding
    // out.
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::Shop));
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_FALSE(log.ContainsText("hasn't opened yet"));
    PressBack();
    // Exactly one: the first press closed the popup without complaint, and this second one found
    // it visible and still listening but no longer opened.
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Warning, "Unable to close popup \"Shop\", cuz it hasn't opened yet"), 1u);
    // The hide animation goes on to its end.
    EXPECT_TRUE(shop->IsVisible());
    Frames(20);
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_EQ(Position(shop), Engine::Vector2(CanvasWidth, 0));
    // Hidden popups do not listen: no further warnings.
    PressBack();
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Warning, "Unable to close popup \"Shop\", cuz it hasn't opened yet"), 1u);
}

TEST_F(PopupManagerTest, CloseButtonClosesAndDuringTheHideAnimationOnlyWarns) {
    EnterGame();
    Engine::UI::Button* close = nullptr;
    // The helper hands the popup's close button back through the last argument, so that the test
    // can press it directly.
    TestPopupView* level = AddPopup(Popup::Level, false, &close);
    mediator->OpenLevelPopup();
    Frames(20);
    close->Press();
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::Level));
    // The view is still visible, so its listener is still attached and the press reaches the
    // manager, which no longer has the popup open.
    close->Press();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "Unable to close popup \"Level\", cuz it hasn't opened yet"));
    Frames(20);
    EXPECT_FALSE(level->IsVisible());
    // The listener went with the visibility.
    EXPECT_EQ(close->OnClick.Count(), 0u);
}

TEST_F(PopupManagerTest, BackKeyIsIgnoredWhenThePopupDoesNotTakeIt) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    shop->SetBackButtonActive(false);
    mediator->OpenShopPopup();
    Frames(20);
    PressBack();
    EXPECT_TRUE(Manager::Instance().IsOpened(Popup::Shop));
    EXPECT_TRUE(shop->IsVisible());
}

TEST_F(PopupManagerTest, PopupReopenedDuringItsHideAnimationSlidesInAgainAndStaysOpen) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    mediator->OpenShopPopup();
    Frames(20);
    shop->Close();
    Frames(7);
    // Makes sure the reopening below really interrupts a slide: the popup has left the centre on
    // its way to the right.
    ASSERT_GT(Position(shop).x, 0.0f);
    mediator->OpenShopPopup();
    EXPECT_TRUE(Manager::Instance().IsOpened(Popup::Shop));
    // The show slide starts over from the right edge (one frame's share already done).
    EXPECT_GT(Position(shop).x, CanvasWidth * 0.9f);
    // Outlasts both the new show slide and what was left of the old hide slide, whose end must not
    // hide the reopened popup.
    Frames(60);
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_EQ(Position(shop), Engine::Vector2(0, 0));
}

TEST_F(PopupManagerTest, HighScorePopupHasNoAnimationAndAppearsAndGoesAtOnce) {
    EnterGame();
    TestPopupView* hscore = AddPopup(Popup::HScore);
    mediator->OpenHScorePopup();
    EXPECT_TRUE(hscore->IsVisible());
    EXPECT_EQ(Position(hscore), Engine::Vector2(0, 0));
    // No frame is stepped between opening, closing and the checks, so both have to take full
    // effect within the call.
    hscore->Close();
    EXPECT_FALSE(hscore->IsVisible());
    EXPECT_FALSE(UI::Animations::UIAnimationSystem::HasAnimation(hscore));
}

TEST_F(PopupManagerTest, FailuresAreLoggedAndChangeNothing) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    // A second view for the same popup is refused with an error, and lookups go on returning the
    // first one.
    AddPopup(Popup::Shop);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Unable to register popup \"Shop\", cuz it has already registered"));
    EXPECT_EQ(Manager::Instance().RegisteredPopup(Popup::Shop), shop);

    mediator->OpenInvestPopup();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Unable to open popup \"Invest\", cuz it hasn't registered yet"));

    // The false keeps other popups open. The second call is for a popup that is already open: it
    // logs an error and leaves the view showing.
    Manager::Instance().OpenPopup(Popup::Shop, false);
    Manager::Instance().OpenPopup(Popup::Shop, false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Popup \"Shop\" has already opened"));
    EXPECT_TRUE(shop->IsVisible());

    // Room was never registered, yet closing it gives the same warning as closing any popup that
    // is not open. Unregistering it does report the missing registration, and returns null.
    Manager::Instance().ClosePopup(Popup::Room);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "Unable to close popup \"Room\", cuz it hasn't opened yet"));
    EXPECT_EQ(Manager::Instance().UnregisterPopup(Popup::Room), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Unable to unregister popup \"Room\", cuz it hasn't registered yet"));
}

TEST_F(PopupManagerTest, OpeningWithoutClosingOthersKeepsThemOpenAndCloseAllHidesThemAtOnce) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    TestPopupView* room = AddPopup(Popup::Room);
    Manager::Instance().OpenPopup(Popup::Shop, false);
    Manager::Instance().OpenPopup(Popup::Room, false);
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_TRUE(room->IsVisible());
    // Both views are hidden by the time the call returns, with no frame stepped for a hide
    // animation.
    Manager::Instance().CloseAllPopups();
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_FALSE(room->IsVisible());
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::Shop));
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::Room));
}

TEST_F(PopupManagerTest, DestroyedOpenPopupLeavesNothingBehind) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    mediator->OpenShopPopup();
    // Stops partway into the show slide, so that the view is destroyed while an animation is still
    // running on it.
    Frames(5);
    Engine::GameObject::Destroy(shop->GetGameObject());
    runtime->Step();
    // The view's end removes it from the registered popups as well as from the opened ones, so
    // opening it again below fails like that of a popup never added.
    EXPECT_EQ(Manager::Instance().RegisteredPopup(Popup::Shop), nullptr);
    EXPECT_FALSE(Manager::Instance().IsOpened(Popup::Shop));
    // Neither the running slide nor a later close-all touches the dead view.
    Frames(30);
    Manager::Instance().CloseAllPopups();
    mediator->OpenShopPopup();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Unable to open popup \"Shop\", cuz it hasn't registered yet"));
}

TEST_F(PopupManagerTest, PopupOpenedBeforeAnyScreenShowsAndClosesWithoutAnimation) {
    TestPopupView* shop = AddPopup(Popup::Shop);
    // With no current screen there is nothing to choose an animation by. The popup still opens and
    // closes, and the missing screen is not logged as an error.
    mediator->OpenShopPopup();
    EXPECT_TRUE(shop->IsVisible());
    shop->Close();
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace Brisko::Testing
