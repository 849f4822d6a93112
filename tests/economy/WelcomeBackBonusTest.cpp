#include "economy/EconomyTestSupport.h"

#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/ReinvestmentController.h"
#include "economy/WelcomeBackBonusController.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using WelcomeBack::WelcomeBackBonusController;

namespace {

struct WelcomeBackBonusTest : Testing::EconomyTest {
    // The sample settings: 10 to 70 minutes, 100 to 1000 coins.
    std::shared_ptr<const Content::GlobalConfig> Sample() {
        return Testing::PatchedConfig({{"config/global.json", R"({"offlineEarningsSettings":
            {"minTimeMinutes": 10, "maxTimeMinutes": 70, "minEarning": 100, "maxEarning": 1000}})"}});
    }
    // Plays a few seconds (so the clock is saved), closes the game, and opens it `minutes` later.
    void ComeBackAfter(double minutes) {
        Run(3);
        KillAndReopen(minutes * 60);
        Boot(Sample());
    }
};

}  // namespace

TEST_F(WelcomeBackBonusTest, AmountFollowsTheMinutesAway) {
    struct Case {
        double minutes;
        const char* amount;
    };
    Boot(Sample());
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());  // first run: nothing away
    for (const Case& c : {Case{9, "0"}, Case{10, "100"}, Case{30, "399.99999999999999999999999997"},
                          Case{69, "985"}, Case{70, "1000"}, Case{7 * 24 * 60, "1000"}}) {
        ComeBackAfter(c.minutes);
        EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), Decimal::Parse(c.amount))
            << c.minutes;
        EXPECT_EQ(WelcomeBackBonusController::Instance().IsAvailable(), std::string(c.amount) != "0");
        if (WelcomeBackBonusController::Instance().IsAvailable()) {
            WelcomeBackBonusController::Instance().ReceiveEarnings();
        }
    }
}

// What is offered stays until it is claimed: a restart keeps it, and the next absence adds its own; the
// claim pays it all as a gift (not counted as earning) and nothing is offered again.
TEST_F(WelcomeBackBonusTest, AnUnclaimedOfferIsKeptAndAddsUp) {
    Boot(Sample());
    ComeBackAfter(10);
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), Decimal(100));
    ComeBackAfter(3);  // too short for a bonus of its own
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), Decimal(100));
    ComeBackAfter(69);
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), Decimal(1085));
    const Decimal before = Currencies::Wallet::TapCoins();
    WelcomeBackBonusController::Instance().ReceiveEarnings();
    EXPECT_EQ(Currencies::Wallet::TapCoins() - before, Decimal(1085));
    EXPECT_EQ(Currencies::Wallet::BonusTapCoinsReceived(), Decimal(1085));
    ComeBackAfter(3);
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());

    // A stored amount that is not one offers nothing, with the reason logged.
    Run(3);
    KillAndReopen(1);
    Store().SetString("WelcomeBackBonusData", R"({"_tapCoinsEarning": "lots"})");
    Boot(Sample());
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Unable to read the waiting welcome-back bonus \"lots\": none waits"));
}

// Claiming pays once; a second claim logs the error and pays nothing.
TEST_F(WelcomeBackBonusTest, ClaimingTwice) {
    Boot(Sample());
    ComeBackAfter(30);
    const Decimal before = Currencies::Wallet::TapCoins();
    WelcomeBackBonusController::Instance().ReceiveEarnings();
    EXPECT_EQ(Currencies::Wallet::TapCoins() - before, Decimal::Parse("399.99999999999999999999999997"));
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());
    WelcomeBackBonusController::Instance().ReceiveEarnings();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Offline earnings are not available or has allready obtained!"));
    EXPECT_EQ(Currencies::Wallet::TapCoins() - before, Decimal::Parse("399.99999999999999999999999997"));
}

// The pet boost and the reinvestment bonus add their shares to the interpolated amount (the amount is worked
// out once the reinvestment multiplier is known); at the maximum no boost is added.
TEST_F(WelcomeBackBonusTest, OfflineBoostsAndTheReinvestmentBonus) {
    Boot(Sample());
    Boosts::BoostsController::Instance().ActivateBoost(*Testing::BoostConfig("Pet"));
    Reinvestment::ReinvestmentController::Instance().Reinvest();
    Reinvestment::ReinvestmentController::Instance().Reinvest();
    ComeBackAfter(30);
    const Decimal base = Decimal::Parse("399.99999999999999999999999997");
    const Decimal petShare = Decimal::FromFloat(40.0f / 100.0f);  // one pet at the shipped 40 %
    const Decimal multiplier = Reinvestment::ReinvestmentController::Instance().GetMultiplier();
    EXPECT_EQ(multiplier, Decimal::Parse("0.5"));
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(),
              base + base * petShare + multiplier * base);
    WelcomeBackBonusController::Instance().ReceiveEarnings();
    ComeBackAfter(70);
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), Decimal(1000));
}
