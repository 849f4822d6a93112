#include "economy/EconomyTestSupport.h"

#include "content/ConfigReader.h"
#include "core/DataStorage.h"
#include "core/LevelPivots.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesManager.h"
#include "economy/ReinvestmentController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "online/ShopConfig.h"
#include "touch/GameTouchSpace.h"
#include "touch/TouchEarningController.h"

#include <algorithm>
#include <cmath>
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
    // The boost a shop item grants, as the shipped shop configures it.
    const Boosts::BoostItemConfig* ShopBoost(std::string_view key) {
        for (const auto& item : Config().ShopConfig().ItemsData()) {
            if (item && item->Key() == key) {
                return item->Boost();
            }
        }
        ADD_FAILURE() << "no shop item " << key;
        return nullptr;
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

// Every tap pays its whole value and counts, whatever adds to it: the shop's tap boosts, the paid pet with
// the pets bought, reinvestments (shipped data throughout).
TEST_F(TouchEarningTest, EveryTapPaysItsValue) {
    struct Case {
        std::vector<const char*> shopItems;
        int petsBought;  // besides the one the paid pet brings
        int reinvestments;
        Decimal perTap;
    };
    const Case cases[] = {
        {{}, 0, 0, Decimal(1)},
        {{"tap_x2"}, 0, 0, Decimal(2)},
        {{"tap_x30"}, 0, 0, Decimal(31)},
        {{"tap_x2", "tap_x30"}, 0, 0, Decimal(32)},
        {{"pet"}, 4, 0, Decimal(3)},
        {{}, 0, 8, Decimal(3)},
        {{"tap_x30", "pet"}, 4, 8, Decimal(35)},
    };
    for (const Case& c : cases) {
        StartOver();
        Boot();
        for (const char* key : c.shopItems) {
            Boosts::BoostsController::Instance().ActivateBoost(*ShopBoost(key));
        }
        const auto& pets = Creatures::CreaturesManager::Instance()->Pets();
        for (int i = 1; i <= c.petsBought; ++i) {
            pets[static_cast<size_t>(i)]->Buy();
        }
        for (int i = 0; i < c.reinvestments; ++i) {
            Reinvestment::ReinvestmentController::Instance().Reinvest();
        }
        EXPECT_EQ(TouchEarningController::Instance().GetTapCoinsPerTap(), c.perTap) << c.perTap.ToString();
        const Decimal before = Currencies::Wallet::TapCoins();
        const uint64_t tapsBefore = Statistics()->TotalTaps();
        Tap();
        Tap();
        EXPECT_EQ(Currencies::Wallet::TapCoins() - before, c.perTap * Decimal(2)) << c.perTap.ToString();
        EXPECT_EQ(Statistics()->TotalTaps() - tapsBefore, 2u) << c.perTap.ToString();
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

// No limit applies to holds (coins per tap 31 still pays); a press too short for its first credit pays as the
// tap it was, a longer one only its credits.
TEST_F(TouchEarningTest, HoldPaysItsCreditsAndAShortPressPaysOnce) {
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"tapsPerHoldPerSecond": 4})"}}));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 1));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("TapX30"));
    struct Case {
        double pressSeconds;
        Decimal earned;
    };
    for (const Case& c : {Case{0.2, Decimal(31)}, Case{0.55, Decimal(62)}, Case{0.05, Decimal(31)}}) {
        const Decimal before = Currencies::Wallet::TapCoins();
        runtime->GetInput().PressTouch(0, {200, 300});
        runtime->RunFor(c.pressSeconds, 1.0 / 60.0);
        runtime->GetInput().ReleaseTouch(0, {200, 300});
        runtime->RunFor(1.0, 1.0 / 60.0);
        EXPECT_EQ(Currencies::Wallet::TapCoins() - before, c.earned) << c.pressSeconds;
    }
    EXPECT_EQ(Statistics()->TotalTaps(), 4u);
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

// A swipe across the house turns it by the whole swipe and never pays or counts a tap, from a slow 100 to a
// fast 3000 pixels a second, at 60 and at 120 frames a second (shipped drag radius at the default density:
// 12.8 pixels, more than a slow swipe moves in a frame).
TEST_F(TouchEarningTest, SwipesTurnTheHouseAtAnySpeed) {
    Boot();
    Engine::Transform* house = Levels::LevelPivots::Instance()->HouseRoot();
    ASSERT_NE(house, nullptr);
    float dragged = 0;
    Touch::GameTouchSpace::OnDrag().Add([&](Input::DragEventArgs a) { dragged += a.delta.x; });
    constexpr float Distance = 200;
    const float turn = Distance * Config().CameraModuleConfig().XRotationSpeed();
    for (const double fps : {60.0, 120.0}) {
        for (const float speed : {100.0f, 300.0f, 1000.0f, 3000.0f}) {
            dragged = 0;
            const Engine::Quaternion before = house->LocalRotation();
            const Engine::Vector2 from{170, 480};
            runtime->GetInput().PressTouch(0, from);
            runtime->Step(1.0 / fps);
            for (float moved = 0; moved < Distance;) {
                moved = std::min(Distance, moved + speed / static_cast<float>(fps));
                runtime->GetInput().MoveTouch(0, {from.x + moved, from.y});
                runtime->Step(1.0 / fps);
            }
            runtime->GetInput().ReleaseTouch(0, {from.x + Distance, from.y});
            runtime->Step(1.0 / fps);
            runtime->Step(1.0 / fps);

            EXPECT_NEAR(dragged, Distance, 1e-3) << speed << " px/s at " << fps;
            float yaw = (before.Inverse() * house->LocalRotation()).EulerAngles().y;
            yaw = yaw > 180 ? yaw - 360 : yaw;
            EXPECT_NEAR(std::fabs(yaw), turn, 0.05) << speed << " px/s at " << fps;
            EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(0)) << speed << " px/s at " << fps;
            EXPECT_EQ(Statistics()->TotalTaps(), 0u) << speed << " px/s at " << fps;
            EXPECT_EQ(Touch::GameTouchSpace::Instance()->TapsPerSecond(), 0) << speed << " px/s at " << fps;
        }
    }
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
