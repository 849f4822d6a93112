#include "economy/EconomyTestSupport.h"

#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/PassiveEarningController.h"

#include <fmt/format.h>

#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using PassiveEarning::PassiveEarningController;
using Testing::BoostConfig;

namespace {

// One investment whose first level costs 10 and pays `perSecond`, a second one at 50 / 1.
std::string Investments(float perSecond) {
    return fmt::format(R"({{"itemsData": [
        {{"key": "a", "title": "A", "image": "a", "investmentLevels": [
            {{"price": {{"currency": "TapCoin", "amount": "10"}}, "tapCoinsPerSecond": {0}}},
            {{"price": {{"currency": "TapCoin", "amount": "20"}}, "tapCoinsPerSecond": 2}}]}},
        {{"key": "b", "title": "B", "image": "b", "investmentLevels": [
            {{"price": {{"currency": "TapCoin", "amount": "50"}}, "tapCoinsPerSecond": 1}}]}}]}})",
                       perSecond);
}

struct PassiveEarningTest : Testing::EconomyTest {
    void BootWith(float perSecond, float interval) {
        Boot(Testing::PatchedConfig(
            {{"config/investments.json", Investments(perSecond)},
             {"config/global.json",
              fmt::format(R"({{"passiveEarningSettings": {{"updateIntervalSeconds": {0}}}}})", interval)}}));
        Currencies::Wallet::OnTapCoinsAmountUpdated().Add([this](Decimal balance) {
            deposits.push_back(balance - last);
            last = balance;
        });
    }
    const PassiveEarning::InvestmentItem& Item(size_t i) {
        return *Config().PassiveEarningSettings().InvestmentsConfig().ItemsData()[i];
    }
    // Buys the first level of item i with exactly its price.
    void BuyFirstLevel(size_t i) {
        Currencies::Wallet::AddTapCoins(
            PassiveEarningController::Instance().GetNextLevelPrice(Item(i)).Amount());
        ASSERT_TRUE(PassiveEarningController::Instance().Buy(Item(i)));
        deposits.clear();
    }

    std::vector<Decimal> deposits;
    Decimal last;
};

}  // namespace

// Two InvestmentsX600 boosts on a base of 0.5 per tick: 0.5 + 300 + 300 = 600.5, once per interval.
TEST_F(PassiveEarningTest, TwoX600BoostsOnHalfACoinPay600Point5) {
    BootWith(0.5f, 1);
    BuyFirstLevel(0);
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("InvestmentsX600", "TimeLimit", 1));
    Boosts::BoostsController::Instance().ActivateBoost(*BoostConfig("InvestmentsX600", "TimeLimit", 1));
    Run(3.1);  // a routine wakes on the first frame past its wait, so rounds run up to a frame late
    ASSERT_EQ(deposits.size(), 3u);
    for (const Decimal& d : deposits) {
        EXPECT_EQ(d, Decimal::Parse("600.5"));
    }
}

// The base is income x interval, converted to Decimal with 7 significant digits.
TEST_F(PassiveEarningTest, BaseIsIncomeTimesInterval) {
    struct Case {
        float perSecond;
        float interval;
        const char* perCollection;
        int collectionsIn2s;
    };
    for (const Case& c : {Case{3, 0.5f, "1.5", 4}, Case{0.1f, 1, "0.1", 2}, Case{0.5f, 1, "0.5", 2}}) {
        StartOver();
        deposits.clear();
        last = Decimal();
        BootWith(c.perSecond, c.interval);
        BuyFirstLevel(0);
        Run(2.1);
        ASSERT_EQ(deposits.size(), static_cast<size_t>(c.collectionsIn2s)) << c.perCollection;
        for (const Decimal& d : deposits) {
            EXPECT_EQ(d, Decimal::Parse(c.perCollection));
        }
    }
}

// A fresh game: nothing bought, nothing paid; the next price is level 1's. Buying with too few coins still
// answers true (an attempt was made) and leaves level and coins alone.
TEST_F(PassiveEarningTest, FreshGameAndBuyingWithTooFewCoins) {
    BootWith(0.5f, 1);
    PassiveEarningController& c = PassiveEarningController::Instance();
    EXPECT_FALSE(c.IsAnyInvstmentBought());
    EXPECT_EQ(c.GetNextLevelPrice(Item(0)).Amount(), Decimal(10));
    Currencies::Wallet::AddTapCoins(Decimal(5));
    deposits.clear();
    EXPECT_TRUE(c.Buy(Item(0)));
    EXPECT_EQ(c.GetCurrentLevel(Item(0)), 0);
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(5));
    Run(2);
    EXPECT_TRUE(deposits.empty());
}

// The last level: no next level, speed after it 0, Buy false; setInvestmentBack returns every item to 0.
TEST_F(PassiveEarningTest, AllLevelsOpenedAndReset) {
    BootWith(0.5f, 1);
    PassiveEarningController& c = PassiveEarningController::Instance();
    BuyFirstLevel(1);
    EXPECT_TRUE(c.AllLevelsOpened(Item(1)));
    EXPECT_FALSE(c.IsNextLevelExists(Item(1)));
    EXPECT_EQ(c.GetNextEraningSpeed(Item(1)), 0.0f);
    Currencies::Price price;
    EXPECT_FALSE(c.TryGetNextLevelPrice(Item(1), price));
    EXPECT_FALSE(c.Buy(Item(1)));
    EXPECT_TRUE(c.IsAnyInvstmentBought());
    c.setInvestmentBack();
    EXPECT_EQ(c.GetCurrentLevel(Item(1)), 0);
    EXPECT_FALSE(c.IsAnyInvstmentBought());
}

// A saved list from an older configuration: item b, added since, gets an entry and can be bought; item a,
// saved above the levels it has now, comes down to its last level and pays that level's income.
TEST_F(PassiveEarningTest, SavedEntriesFitTheConfiguration) {
    Store().SetString("PassiveEarningData",
                      R"({"_investments":[{"key":"a","levelsCount":2,"currentLevel":5}]})");
    BootWith(0.5f, 1);
    PassiveEarningController& c = PassiveEarningController::Instance();
    Run(2.1);
    EXPECT_EQ(c.GetCurrentLevel(Item(0)), 2);
    ASSERT_FALSE(deposits.empty());
    EXPECT_EQ(deposits.back(), Decimal(2));
    EXPECT_EQ(c.GetCurrentLevel(Item(1)), 0);
    EXPECT_EQ(c.GetLevelsCount(Item(1)), 1);
    BuyFirstLevel(1);
    EXPECT_EQ(c.GetCurrentLevel(Item(1)), 1);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}
