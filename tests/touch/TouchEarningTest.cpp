#include "economy/EconomyTestSupport.h"

#include "content/ConfigReader.h"
#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "touch/GameTouchSpace.h"
#include "touch/TouchEarningController.h"

#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Touch::TouchEarningController;
using Touch::TouchEarningState;

namespace {

using Testing::BoostConfig;

struct TouchEarningTest : Testing::EconomyTest {
    std::shared_ptr<Statistics::StatisticData> Statistics() {
        return Storage::DataStorage::Get<Statistics::StatisticData>();
    }
};

}  // namespace

// Tap state without boosts: each tap adds 1 coin and counts once in both tap statistics.
TEST_F(TouchEarningTest, EachTapEarnsOneCoinAndIsCounted) {
    Boot();
    EXPECT_EQ(TouchEarningController::Instance().State(), TouchEarningState::Tap);
    for (int i = 0; i < 3; ++i) {
        Tap();
    }
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(3));
    EXPECT_EQ(Statistics()->TotalTaps(), 3u);
    EXPECT_EQ(Statistics()->CurrentSessionTaps(), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "CPT: 1"));
}

// Coins per tap add the boosts' bonuses on the base 1; a value of 3 or more earns nothing, as the rule
// stands.
TEST_F(TouchEarningTest, CoinsPerTapAndTheLimitOfThree) {
    struct Case {
        std::vector<const char*> boosts;
        Decimal perTap;
        Decimal earnedPerTap;
    };
    const Case cases[] = {
        {{}, Decimal(1), Decimal(1)},
        {{"TapX2"}, Decimal(2), Decimal(2)},
        {{"TapX30"}, Decimal(31), Decimal(0)},
        {{"TapX2", "TapX30"}, Decimal(32), Decimal(0)},
        {{"TapX2", "TapX2"}, Decimal(3), Decimal(0)},
    };
    for (const Case& c : cases) {
        Restart();
        Store().DeleteAll();  // each case is a fresh game
        UseGameClock();
        Boot();
        for (const char* boost : c.boosts) {
            Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig(boost));
        }
        EXPECT_EQ(TouchEarningController::Instance().GetTapCoinsPerTap(), c.perTap) << c.boosts.size();
        Tap();
        Tap();
        EXPECT_EQ(Currencies::Wallet::TapCoins(), c.earnedPerTap * Decimal(2)) << c.perTap.ToString();
        EXPECT_EQ(Statistics()->TotalTaps(), c.earnedPerTap == Decimal(0) ? 0u : 2u);
    }
}

// Hold state at 4 taps per second with coins per tap 2, held 1.1 s at 60 frames a second: four credits of 2,
// near 0.25, 0.5, 0.75 and 1.0 s after the press (each at most a frame late), and four taps counted.
TEST_F(TouchEarningTest, HoldEarnsFourTimesASecondWhileHeld) {
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"tapsPerHoldPerSecond": 4})"}}));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 1));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TapX2"));
    ASSERT_EQ(TouchEarningController::Instance().State(), TouchEarningState::Hold);

    std::vector<std::pair<double, Decimal>> credits;
    Decimal last = Currencies::Wallet::TapCoins();
    Currencies::Wallet::OnTapCoinsAmountUpdated().Add([&](Decimal balance) {
        credits.emplace_back(runtime->Time().time, balance - last);
        last = balance;
    });
    runtime->GetInput().PressTouch(0, {200, 300});
    Frame();
    ASSERT_TRUE(Touch::GameTouchSpace::Instance()->IsHolding());
    const double pressed = runtime->Time().time;
    runtime->RunFor(1.1, 1.0 / 60.0);
    runtime->GetInput().ReleaseTouch(0, {200, 300});
    Frame();
    Frame();
    runtime->RunFor(1.0, 1.0 / 60.0);

    ASSERT_EQ(credits.size(), 4u);
    for (size_t i = 0; i < credits.size(); ++i) {
        const double expected = 0.25 * static_cast<double>(i + 1);
        EXPECT_GE(credits[i].first - pressed, expected - 1e-6) << i;
        EXPECT_LE(credits[i].first - pressed, expected + 1.0 / 60.0 + 1e-6) << i;
        EXPECT_EQ(credits[i].second, Decimal(2)) << i;
    }
    EXPECT_EQ(Statistics()->TotalTaps(), 4u);
    EXPECT_FALSE(Touch::GameTouchSpace::Instance()->IsHolding());
}

// A press shorter than one interval earns nothing; no limit applies to holds (coins per tap 31 still pays).
TEST_F(TouchEarningTest, HoldHasNoLimitButNeedsAFullInterval) {
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"tapsPerHoldPerSecond": 4})"}}));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 1));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TapX30"));
    runtime->GetInput().PressTouch(0, {200, 300});
    runtime->RunFor(0.2, 1.0 / 60.0);
    runtime->GetInput().ReleaseTouch(0, {200, 300});
    runtime->RunFor(1.0, 1.0 / 60.0);
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(0));

    runtime->GetInput().PressTouch(0, {200, 300});
    runtime->RunFor(0.55, 1.0 / 60.0);
    runtime->GetInput().ReleaseTouch(0, {200, 300});
    runtime->RunFor(1.0, 1.0 / 60.0);
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(62));
}

// Taps per second: five quick taps are reported at the next refresh, none once a full second has passed.
TEST_F(TouchEarningTest, TapsPerSecondCountsTheLastSecond) {
    Boot();
    std::vector<int> reports;
    Touch::GameTouchSpace::OnTapsPerSecondUpdate().Add([&](int n) { reports.push_back(n); });
    for (int i = 0; i < 5; ++i) {
        Tap();
    }
    runtime->RunFor(0.25, 1.0 / 60.0);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 5);
    runtime->RunFor(1.2, 1.0 / 60.0);
    EXPECT_EQ(reports.back(), 0);
}

namespace {

// A 200 x 100 button at the screen's bottom-left corner, over the house.
void AddButton(Engine::Runtime& runtime) {
    runtime.GetDisplay().SetSize(540, 960);
    Engine::RectTransform* root = Engine::UI::CreateRect("Canvas", nullptr);
    root->GetGameObject()->AddComponent<Engine::Canvas>();
    Engine::RectTransform* button = Engine::UI::CreateRect("Button", root);
    button->SetAnchors({0, 0}, {0, 0});
    button->SetPivot({0, 0});
    button->SetSizeDelta({200, 100});
    button->SetAnchoredPosition({0, 0});
    button->GetGameObject()->AddComponent<Engine::UI::Image>();
    runtime.Step(0.0);
}

}  // namespace

// A tap on a button earns nothing, is not counted per second and not in the statistics; beside it, it earns.
TEST_F(TouchEarningTest, TapOnTheUserInterfaceIsDropped) {
    Boot();
    AddButton(*runtime);
    std::vector<int> reports;
    Touch::GameTouchSpace::OnTapsPerSecondUpdate().Add([&](int n) { reports.push_back(n); });
    Tap({50, 50});
    EXPECT_EQ(Touch::GameTouchSpace::Instance()->TapsPerSecond(), 0);
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(0));
    EXPECT_EQ(Statistics()->TotalTaps(), 0u);
    Tap({300, 500});
    EXPECT_EQ(Touch::GameTouchSpace::Instance()->TapsPerSecond(), 1);
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(1));
}

// Hold state: a press that starts on the user interface and slides onto the house earns nothing.
TEST_F(TouchEarningTest, HoldThatStartsOnTheUserInterfaceEarnsNothing) {
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"tapsPerHoldPerSecond": 4})"}}));
    AddButton(*runtime);
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 1));
    runtime->GetInput().PressTouch(0, {50, 50});
    Frame();
    runtime->GetInput().MoveTouch(0, {300, 500});
    runtime->RunFor(1.0, 1.0 / 60.0);
    EXPECT_FALSE(Touch::GameTouchSpace::Instance()->IsHolding());
    runtime->GetInput().ReleaseTouch(0, {300, 500});
    Frame();
    Frame();
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(0));
}
