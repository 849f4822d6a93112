#include "economy/EconomyTestSupport.h"

#include "content/GameStore.h"
#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "core/WalletData.h"
#include "economy/WelcomeBackBonusController.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/OnlineSession.h"
#include "touch/GameTouchSpace.h"
#include "touch/TouchEarningController.h"
#include "ui/ViewsTestSupport.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"

#include <functional>
#include <map>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Currency;
using Currencies::Price;
using Currencies::Wallet;
using Engine::Decimal;
using Touch::TouchEarningController;
using Touch::TouchEarningState;
using UI::Screens::GameScreenView;
using UI::Views::Popup;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;
using UI::Views::Screen;
using UI::Views::ScreenNavigator;

namespace {

// The whole game booted headless on the shipped data, from the main menu to the game screen.
struct GameScreenViewTest : Testing::EconomyTest {
    GameScreenViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    GameScreenView* View() {
        return dynamic_cast<GameScreenView*>(
            ScreenNavigator<Screen>::Instance().RegisteredScreen(Screen::Game));
    }
    // The log-in's last step; the fade to the game screen runs in the frames after.
    GameScreenView* Enter() {
        GameScreenView* view = View();
        EXPECT_NE(view, nullptr);
        UI::Views::UIMediator::Instance()->ShowGameScreen();
        return view;
    }
    // A stand-in popup under `popup`, registered as the real ones are (created with the scene, hidden).
    Testing::TestPopupView* AddPopup(Popup popup) {
        runtime->BeginBuild();
        Engine::RectTransform* rect = Engine::UI::CreateRect("Popup", nullptr);
        rect->GetGameObject()->AddComponent<Engine::CanvasGroup>();
        auto* view = rect->GetGameObject()->AddComponent<Testing::TestPopupView>(popup, false);
        runtime->EndBuild();
        return view;
    }
    static std::string Text(Engine::UI::Text* label) {
        return label != nullptr ? label->GetText() : "<none>";
    }
    static std::string Formatted(Decimal amount) { return Utils::Helpers::FormatAmount(amount); }
    std::string Taps() { return Text(View()->TapPerSecondLabel()); }
    std::string Speed() { return Text(View()->TapCoinsEarningSpeedLabel()); }

    // The middle of the room, in screen pixels (the room lies between the header and the footer).
    static constexpr Engine::Vector2 RoomPoint{270, 480};
};

TEST_F(GameScreenViewTest, TheBuiltScreenStartsHiddenWithAllItsPartsAuthored) {
    Boot();
    GameScreenView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    for (Engine::UI::Button* button :
         {view->RoomButton(), view->SkinButton(), view->ShopButton(), view->LevelButton(),
          view->StatisticButton(), view->CloseButton(), view->InvestButton(), view->HscoreButton()}) {
        EXPECT_NE(button, nullptr);
    }
    for (Engine::UI::Text* label : {view->TapPerSecondLabel(), view->TapCoinsEarningSpeedLabel(),
                                    view->TapCoinsLabel(), view->GemsLabel(), view->GemsRuxoLabel()}) {
        EXPECT_NE(label, nullptr);
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The balances are set on the first frame; from then on the coin and gem labels follow the wallet's
// events; a token event updates both token counters, each with its own token.
TEST_F(GameScreenViewTest, BalancesOnTheFirstFrameThenByTheWalletsEvents) {
    Boot();
    // The token balances as the log-in stored them.
    Store().SetInt("zorvekZVQ", 350);
    Store().SetInt("zorvekRUXO", 40);
    Wallet::AddTapCoins(Decimal(1240000));
    GameScreenView* view = Enter();
    EXPECT_EQ(Text(view->TapCoinsLabel()), "0");  // not before the first frame
    Frame();
    EXPECT_EQ(Text(view->TapCoinsLabel()), "1.24M");
    EXPECT_EQ(Text(view->GemsLabel()), "350");
    EXPECT_EQ(Text(view->GemsRuxoLabel()), "40");

    Wallet::AddTapCoins(Decimal(1500));
    EXPECT_EQ(Text(view->TapCoinsLabel()), Formatted(Wallet::TapCoins()));
    // A shop purchase stores the new balances and announces the gems.
    Store().SetInt("zorvekZVQ", 355);
    Store().SetInt("zorvekRUXO", 75);
    Wallet::AddGems(Decimal(5));
    EXPECT_EQ(Text(view->GemsLabel()), "355");
    EXPECT_EQ(Text(view->GemsRuxoLabel()), "75");
    // Paying in RUXO: each counter shows its own token.
    Store().SetInt("zorvekRUXO", 70);
    ASSERT_TRUE(Wallet::TryWithdraw(Price(Currency::GemRuxo, "5")));
    EXPECT_EQ(Text(view->GemsLabel()), "355");
    EXPECT_EQ(Text(view->GemsRuxoLabel()), "70");
}

// The speed is the change of the balance over the last second: "+" and the amount when it grew, "0" when it
// stayed or fell (a purchase that cost more than was earned in that second).
TEST_F(GameScreenViewTest, EarningSpeedShowsTheLastSecondsGainOrZero) {
    Boot();
    Wallet::AddTapCoins(Decimal(5000));
    GameScreenView* view = Enter();
    EXPECT_TRUE(view->IsEarningSpeedRunning());
    Run(0.5);
    EXPECT_EQ(Speed(), "0/s");  // the first value comes one interval after activation
    Wallet::AddTapCoins(Decimal(1500));
    Run(0.55);
    EXPECT_EQ(Speed(), "+1.5K/s");

    Run(1);
    EXPECT_EQ(Speed(), "0/s");  // nothing earned

    // Taps go on, but a purchase in the same second costs more than they earned.
    Run(0.2);
    Tap(RoomPoint);
    Tap(RoomPoint);
    ASSERT_TRUE(Wallet::TryWithdraw(Price(Currency::TapCoin, "100")));
    Run(0.8);
    EXPECT_EQ(Speed(), "0/s");
    Run(0.2);
    Tap(RoomPoint);
    Run(0.8);
    EXPECT_EQ(Speed(), "+1/s");
}

TEST_F(GameScreenViewTest, TapsPerSecondFollowTheTouchEarningState) {
    Boot();
    Enter();
    Run(1);
    EXPECT_EQ(Taps(), "0");
    for (int i = 0; i < 3; ++i) {
        Tap(RoomPoint);
    }
    Run(0.25);
    EXPECT_EQ(Taps(), "3");

    // In Hold state the count of taps no longer reaches the label: the last tap count stays until a touch.
    TouchEarningController::Instance().SetState(TouchEarningState::Hold);
    Run(1.5);
    EXPECT_EQ(Taps(), "3");
    runtime->GetInput().PressTouch(0, RoomPoint);
    Frame();
    EXPECT_EQ(Taps(), std::to_string(Config().TapsPerHoldPerSecond()));
    Run(0.5);
    EXPECT_EQ(Taps(), std::to_string(Config().TapsPerHoldPerSecond()));
    // The release is seen in the frame after the finger lifts.
    runtime->GetInput().ReleaseTouch(0, RoomPoint);
    Frame();
    Frame();
    EXPECT_EQ(Taps(), "0");

    // Back in Tap state the counts show again (once the hold's own release has left the last second).
    Run(1.1);
    TouchEarningController::Instance().SetState(TouchEarningState::Tap);
    Tap(RoomPoint);
    Run(0.25);
    EXPECT_EQ(Taps(), "1");
}

// Each button opens its popup through the mediator, closing the one open before.
TEST_F(GameScreenViewTest, EachButtonOpensItsPopup) {
    Boot();
    // The game's own popups where they exist, stand-ins for the others.
    std::map<Popup, UI::Views::PopupView<Screen, Popup>*> popups;
    for (Popup popup : {Popup::Room, Popup::Skins, Popup::Shop, Popup::Level, Popup::Statistic, Popup::Invest,
                        Popup::HScore}) {
        popups[popup] = Popups::Instance().RegisteredPopup(popup);
        if (popups[popup] == nullptr) {
            popups[popup] = AddPopup(popup);
        }
    }
    GameScreenView* view = Enter();
    Run(1);
    struct Case {
        std::function<Engine::UI::Button*()> button;
        Popup opens;
    };
    const Case cases[] = {
        {[&] { return view->RoomButton(); }, Popup::Room},
        {[&] { return view->SkinButton(); }, Popup::Skins},
        {[&] { return view->ShopButton(); }, Popup::Shop},
        {[&] { return view->LevelButton(); }, Popup::Level},
        {[&] { return view->StatisticButton(); }, Popup::Statistic},
        {[&] { return view->InvestButton(); }, Popup::Invest},
        {[&] { return view->HscoreButton(); }, Popup::HScore},
        {[&] { return view->CloseButton(); }, Popup::Statistic},
    };
    auto& manager = Popups::Instance();
    for (const Case& c : cases) {
        c.button()->Press();
        for (const auto& [popup, popupView] : popups) {
            EXPECT_EQ(manager.IsOpened(popup), popup == c.opens)
                << EnumName(c.opens) << " / " << EnumName(popup);
            EXPECT_EQ(popupView->IsVisible(), popup == c.opens)
                << EnumName(c.opens) << " / " << EnumName(popup);
        }
        Run(0.6);
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// A press that begins or ends over the interface is the interface's: tapping each button of the screen and
// then the close button of the popup it opened, or sliding between a button and the house, pays nothing
// and counts nothing; a tap on the house beside them pays.
TEST_F(GameScreenViewTest, TouchesOfTheInterfaceNeverEarn) {
    Boot();
    GameScreenView* view = Enter();
    Run(1);
    auto centre = [](Engine::UI::Button* button) {
        const Engine::Rect r = button->GetGameObject()->GetComponent<Engine::RectTransform>()->ScreenRect();
        return Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    auto slide = [&](Engine::Vector2 from, Engine::Vector2 to) {
        runtime->GetInput().PressTouch(0, from);
        Frame();
        runtime->GetInput().MoveTouch(0, to);
        Frame();
        runtime->GetInput().ReleaseTouch(0, to);
        Frame();
        Frame();
    };
    const auto statistics = Storage::DataStorage::Get<Statistics::StatisticData>();
    for (Engine::UI::Button* button :
         {view->RoomButton(), view->SkinButton(), view->ShopButton(), view->LevelButton(),
          view->StatisticButton(), view->CloseButton(), view->InvestButton(), view->HscoreButton()}) {
        const std::string name = button->GetGameObject()->Name();
        Tap(centre(button));
        Run(0.6);
        int closed = 0;
        for (Popup popup : {Popup::Room, Popup::Skins, Popup::Shop, Popup::Level, Popup::Statistic,
                            Popup::Invest, Popup::HScore}) {
            UI::Views::PopupView<Screen, Popup>* opened = Popups::Instance().RegisteredPopup(popup);
            if (Popups::Instance().IsOpened(popup) && opened->CloseButton() != nullptr) {
                Tap(centre(opened->CloseButton()));
                Run(0.6);
                EXPECT_FALSE(Popups::Instance().IsOpened(popup)) << name;
                ++closed;
            }
        }
        EXPECT_EQ(closed, 1) << name;
        slide(centre(button), RoomPoint);
        slide(RoomPoint, centre(button));
        Run(0.6);
        EXPECT_EQ(Wallet::TapCoins(), Decimal(0)) << name;
        EXPECT_EQ(statistics->TotalTaps(), 0u) << name;
        // Sliding onto a button may have clicked it: whatever opened closes before the next case.
        Popups::Instance().CloseAllPopups();
        Run(0.6);
    }
    Tap(RoomPoint);
    EXPECT_EQ(Wallet::TapCoins(), Decimal(1));
    EXPECT_EQ(statistics->TotalTaps(), 1u);
}

// Popups that do not exist yet leave the button with a logged error, and the game goes on.
TEST_F(GameScreenViewTest, AButtonWithoutItsPopupLogsAndChangesNothing) {
    Boot();
    GameScreenView* view = Enter();
    Run(1);
    // The game builds every popup, so one is taken away for this.
    Popups::Instance().UnregisterPopup(Popup::HScore);
    view->HscoreButton()->Press();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Unable to open popup \"HScore\", cuz it hasn't registered yet"));
    EXPECT_TRUE(view->IsVisible());
    Run(0.2);
    Tap(RoomPoint);
    EXPECT_EQ(Wallet::TapCoins(), Decimal(1));
}

TEST_F(GameScreenViewTest, HiddenTheScreenUnsubscribesAndShownAgainStartsOver) {
    Boot();
    UI::Views::PopupView<Screen, Popup>* room = Popups::Instance().RegisteredPopup(Popup::Room);
    ASSERT_NE(room, nullptr);
    GameScreenView* view = Enter();
    Run(1);
    view->SetInvisible();
    EXPECT_FALSE(view->IsEarningSpeedRunning());
    const std::string coins = Text(view->TapCoinsLabel());
    Wallet::AddTapCoins(Decimal(777));
    EXPECT_EQ(Text(view->TapCoinsLabel()), coins);
    view->RoomButton()->Press();
    EXPECT_FALSE(room->IsVisible());

    view->SetVisible();
    EXPECT_TRUE(view->IsEarningSpeedRunning());
    Wallet::AddTapCoins(Decimal(1));
    EXPECT_EQ(Text(view->TapCoinsLabel()), Formatted(Wallet::TapCoins()));
    // Listeners were added once more, not twice: one press opens the popup without an "already opened" error.
    view->RoomButton()->Press();
    EXPECT_TRUE(room->IsVisible());
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Popup \"Room\" has already opened"));
}

// A returning player with a welcome-back bonus sees its popup as soon as the game screen becomes visible:
// the main menu is still the current screen then, so it shows at once, without its slide.
TEST_F(GameScreenViewTest, EnteringWithAWelcomeBackBonusOpensItsPopupAtOnce) {
    const auto config = Testing::PatchedConfig({{"config/global.json", R"({"offlineEarningsSettings":
            {"minTimeMinutes": 10, "maxTimeMinutes": 70, "minEarning": 100, "maxEarning": 1000}})"}});
    Boot(config);
    Run(3);
    KillAndReopen(30 * 60);
    Boot(config);
    ASSERT_TRUE(WelcomeBack::WelcomeBackBonusController::Instance().IsAvailable());
    UI::Views::PopupView<Screen, Popup>* welcomeBack = Popups::Instance().RegisteredPopup(Popup::WelcomeBack);
    if (welcomeBack == nullptr) {
        welcomeBack = AddPopup(Popup::WelcomeBack);
    }
    const Engine::Vector3 before = welcomeBack->Root()->LocalPosition();
    Enter();
    EXPECT_TRUE(Popups::Instance().IsOpened(Popup::WelcomeBack));
    EXPECT_TRUE(welcomeBack->IsVisible());
    Frame();
    EXPECT_EQ(welcomeBack->Root()->LocalPosition(), before);
    EXPECT_EQ(welcomeBack->GroupOpacity()->Alpha(), 1.0f);
}

TEST_F(GameScreenViewTest, WithoutABonusNoWelcomeBackPopup) {
    Boot();
    Testing::TestPopupView* welcomeBack = AddPopup(Popup::WelcomeBack);
    Enter();
    Run(1);
    EXPECT_FALSE(welcomeBack->IsVisible());
    EXPECT_FALSE(Popups::Instance().IsOpened(Popup::WelcomeBack));
}

// The screen covers the whole canvas, but only its header and footer stop pointers: a tap on the room
// reaches the house and earns, a tap on a bar does not.
TEST_F(GameScreenViewTest, TapsOnTheRoomReachTheHouseAndTapsOnTheBarsDoNot) {
    Boot();
    Enter();
    Run(1);
    struct Case {
        const char* where;
        Engine::Vector2 point;
        bool overUi;
    };
    for (const Case& c : {Case{"room", RoomPoint, false}, Case{"room near the header", {100, 740}, false},
                          Case{"room near the footer", {450, 150}, false}, Case{"header", {270, 920}, true},
                          Case{"footer", {270, 40}, true}}) {
        EXPECT_EQ(Utils::Helpers::IsPointerOverUIElement(c.point), c.overUi) << c.where;
        const Decimal before = Wallet::TapCoins();
        Tap(c.point);
        EXPECT_EQ(Wallet::TapCoins() - before, c.overUi ? Decimal(0) : Decimal(1)) << c.where;
    }
}

}  // namespace

namespace {

// On a phone with a notch and a gesture bar the header and footer grow by the insets, and what they carry
// stays inside the safe area at its authored size; the room keeps the rest.
TEST_F(GameScreenViewTest, HeaderAndFooterMakeRoomForTheInsets) {
    struct Case {
        const char* device;
        Engine::Rect safeArea;
        float top;
        float bottom;
    };
    for (const Case& c : {Case{"no insets", {0, 0, 540, 960}, 0, 0},
                          Case{"notch and gesture bar", {0, 64, 540, 836}, 60, 64}}) {
        Restart();
        runtime->GetDisplay().SetSafeArea(c.safeArea);
        Boot();
        GameScreenView* view = Enter();
        Run(1);
        // The reference layout's 372 and 264 units are 186 and 132 pixels on this screen.
        auto rectOf = [&](const char* name) {
            for (Engine::RectTransform* rect :
                 view->GetGameObject()->GetComponentsInChildren<Engine::RectTransform>()) {
                if (rect->GetGameObject()->Name() == name) {
                    return rect->ScreenRect();
                }
            }
            ADD_FAILURE() << "no " << name;
            return Engine::Rect{};
        };
        const Engine::Rect header = rectOf("Header");
        const Engine::Rect footer = rectOf("Footer");
        EXPECT_NEAR(header.height, 186 + c.top, 0.5f) << c.device;
        EXPECT_NEAR(header.y + header.height, 960, 0.5f) << c.device;
        EXPECT_NEAR(footer.height, 132 + c.bottom, 0.5f) << c.device;
        EXPECT_NEAR(footer.y, 0, 0.5f) << c.device;
        const Engine::Rect coins = rectOf("Coins");
        EXPECT_LE(coins.y + coins.height, 960 - c.top) << c.device;
        EXPECT_NEAR(coins.height, 48, 0.5f) << c.device;
        const Engine::Rect room = view->RoomButton()->GetRectTransform()->ScreenRect();
        EXPECT_GE(room.y, c.bottom) << c.device;
        EXPECT_NEAR(room.height, 54, 0.5f) << c.device;
        // A tap just above the footer lands on the room.
        EXPECT_FALSE(Utils::Helpers::IsPointerOverUIElement({270, footer.height + 4})) << c.device;
    }
}

}  // namespace

// While saving fails the game screen says so, above the room; once a saving round works again it goes.
TEST_F(GameScreenViewTest, ANoticeShowsWhileSavingFails) {
    Engine::Testing::TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
    runtime->SetPrefs(
        std::shared_ptr<Engine::PreferenceStore>(Content::OpenGameStore(dir / "blocked" / "data")));
    Boot();
    GameScreenView* view = Enter();
    Run(3);
    Engine::UI::Text* notice = view->SaveNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(notice->GetText(), Game::Logic::Storage::DataStorage::CannotSaveNotice);
    std::filesystem::remove(dir / "blocked");
    Run(3);
    EXPECT_FALSE(notice->GetGameObject()->ActiveInHierarchy());
}

// The header's offline mark shows only while the game plays offline, also when the screen was hidden
// meanwhile; it goes once the login gets through.
TEST_F(GameScreenViewTest, TheOfflineMarkShowsOnlyWhileOffline) {
    using Game::Logic::Online::OnlineSession;
    Boot();
    GameScreenView* view = Enter();
    Engine::GameObject* mark = view->OfflineMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->ActiveInHierarchy());
    OnlineSession::SetOffline(true);
    Frame();
    EXPECT_TRUE(mark->ActiveInHierarchy());
    EXPECT_EQ(mark->GetComponentInChildren<Engine::UI::Text>()->GetText(), "Offline");

    UI::Views::UIMediator::Instance()->ShowMainMenuScreen();
    Run(1);
    OnlineSession::SetOffline(false);
    Run(1);
    view = Enter();
    EXPECT_FALSE(mark->ActiveInHierarchy());
    OnlineSession::SetOffline(true);
    Frame();
    EXPECT_TRUE(mark->ActiveInHierarchy());
    OnlineSession::SetOffline(false);
    Frame();
    EXPECT_FALSE(mark->ActiveInHierarchy());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}
