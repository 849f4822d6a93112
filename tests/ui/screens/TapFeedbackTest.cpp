// What the game screen of the headless game adds to play: a "+N" per paying touch (touches closer than the
// look's interval added into the next one), the balance's pop, both kept still with reduced motion; the
// running boosts with their time left; the level-up celebration.
#include "economy/EconomyTestSupport.h"

#include "core/PlayerSettings.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/LevelProgressController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "touch/VFXController.h"
#include "ui/BonusView.h"
#include "ui/BonusViewSpawner.h"
#include "ui/screens/BoostsStrip.h"
#include "ui/screens/GameScreenView.h"
#include "ui/screens/TapFeedback.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Settings::PlayerSettings;
using UI::Screens::CounterPop;
using UI::Screens::TapFeedback;

namespace {

struct TapFeedbackTest : Testing::EconomyTest {
    TapFeedbackTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }
    UI::Screens::GameScreenView* Enter() {
        Boot();
        auto* view = dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
        EXPECT_NE(view, nullptr);
        UI::Views::UIMediator::Instance()->ShowGameScreen();
        Run(1.5);
        return view;
    }
    TapFeedback* Feedback(UI::Screens::GameScreenView* view) {
        return view->GetGameObject()->GetComponentInChildren<TapFeedback>();
    }
    // The sum of the live "+N" texts.
    int ShownTotal(TapFeedback* feedback) {
        int total = 0;
        for (const TapFeedback::Shown& shown : feedback->Live()) {
            total += std::stoi(shown.label->GetText().substr(1));
        }
        return total;
    }
    int FountainCoins() {
        auto* vfx = TapVisualization::VFXController::Instance();
        return vfx->TapCoins() != nullptr ? vfx->TapCoins()->System()->ParticleCount() : 0;
    }
    const Engine::Vector2 room{270, 450};
};

}  // namespace

TEST_F(TapFeedbackTest, EachPayingTapRisesAndFastTapsAddUp) {
    UI::Screens::GameScreenView* view = Enter();
    TapFeedback* feedback = Feedback(view);
    ASSERT_NE(feedback, nullptr);

    // One tap: one "+1" at the touch point, rising.
    Tap(room);
    std::vector<TapFeedback::Shown> live = feedback->Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].label->GetText(), "+1");
    EXPECT_FALSE(live[0].label->RaycastTarget()) << "taps go through the text to the house";
    const Engine::Rect first = live[0].label->GetRectTransform()->ScreenRect();
    EXPECT_NEAR(first.Center().x, room.x, 2);
    Run(0.3);
    EXPECT_GT(feedback->Live()[0].label->GetRectTransform()->ScreenRect().Center().y, first.Center().y + 10);
    EXPECT_GT(FountainCoins(), 0) << "a few coins thrown with the tap";
    Run(1);
    EXPECT_TRUE(feedback->Live().empty());

    // Ten taps within a quarter of a second: fewer texts than taps, and together they show every coin.
    const Engine::Decimal before = Currencies::Wallet::TapCoins();
    for (int i = 0; i < 10; ++i) {
        runtime->GetInput().PressTouch(0, room);
        Frame();
        runtime->GetInput().ReleaseTouch(0, room);
        Frame();
    }
    Run(0.15);
    EXPECT_EQ(Currencies::Wallet::TapCoins() - before, Engine::Decimal(10));
    EXPECT_LT(feedback->Live().size(), 10u);
    EXPECT_EQ(ShownTotal(feedback), 10);
}

TEST_F(TapFeedbackTest, BalancePopsWhenItGrowsAndReducedMotionKeepsAllStill) {
    UI::Screens::GameScreenView* view = Enter();
    auto* pop = view->TapCoinsLabel()->GetGameObject()->GetComponent<CounterPop>();
    ASSERT_NE(pop, nullptr);
    Tap(room);
    Frame();
    EXPECT_GT(pop->CurrentScale(), 1.01f);
    Run(0.5);
    EXPECT_FLOAT_EQ(pop->CurrentScale(), 1);
    // A spending does not pop it.
    ASSERT_TRUE(Currencies::Wallet::TryWithdraw(Currencies::Price(Currencies::Currency::TapCoin, "1")));
    Frame();
    EXPECT_FLOAT_EQ(pop->CurrentScale(), 1);
    Run(2);

    Settings::PlayerSettingsValues reduced = PlayerSettings::Current();
    reduced.reducedMotion = true;
    PlayerSettings::Set(reduced);
    const int coinsBefore = FountainCoins();
    Tap(room);
    TapFeedback* feedback = Feedback(view);
    ASSERT_EQ(feedback->Live().size(), 1u);
    const Engine::Rect shown = feedback->Live()[0].label->GetRectTransform()->ScreenRect();
    Run(0.3);
    ASSERT_EQ(feedback->Live().size(), 1u);
    EXPECT_NEAR(feedback->Live()[0].label->GetRectTransform()->ScreenRect().Center().y, shown.Center().y,
                0.01f);
    EXPECT_FLOAT_EQ(pop->CurrentScale(), 1);
    EXPECT_LE(FountainCoins(), coinsBefore + 1) << "no thrown coins (the fountain itself may emit one)";
}

TEST(BoostsStripFormatTest, TwoLargestPartsOfTheTimeLeft) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3725, "1h 2m"}, {899.2, "15m 0s"}, {61, "1m 1s"}, {59, "59s"}, {0, "0s"}, {-5, "0s"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UI::Screens::BoostsStrip::FormatLeft(c.seconds), c.text) << c.seconds;
    }
}

// Time-limited boosts show in the strip with their icon and time left, and go when they end; boosts for
// good are not listed.
TEST_F(TapFeedbackTest, RunningBoostsShowWithTheirTimeLeft) {
    UI::Screens::GameScreenView* view = Enter();
    auto* strip = view->GetGameObject()->GetComponentInChildren<UI::Screens::BoostsStrip>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->Pills().empty());
    Boosts::BoostsController::Instance().ActivateBoost(*Testing::BoostConfig("TapX2", "TimeLimit", 0.25f));
    Boosts::BoostsController::Instance().ActivateBoost(*Testing::BoostConfig("Pet"));
    Run(2.5);
    std::vector<UI::Screens::BoostsStrip::Shown> pills = strip->Pills();
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills[0].icon, "icon_tap_x2");
    EXPECT_EQ(pills[0].time.rfind("14m 5", 0), 0u) << pills[0].time;
    runtime->RunFor(15 * 60, 0.5);
    EXPECT_TRUE(strip->Pills().empty());
}

// A finished level is celebrated on the game screen: coins thrown, a rising text.
TEST_F(TapFeedbackTest, LevelUpThrowsCoinsAndRisesItsText) {
    Enter();
    const int before = FountainCoins();
    Levels::LevelProgressController::Instance()->OnNewLevelReached().Invoke();
    EXPECT_GT(FountainCoins(), before + 20);
    auto views = UI::Bonuses::BonusViewSpawner::Instance()
                     ->GetGameObject()
                     ->GetComponentsInChildren<UI::Bonuses::TextBonusView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->TitleLabel()->Text(), "Level up!");
}
