#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/PassiveEarningController.h"
#include "economy/WelcomeBackBonusController.h"

#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using PassiveEarning::PassiveEarningController;
using WelcomeBack::OfflineReceiptLine;
using WelcomeBack::WelcomeBackBonusController;

namespace {

struct OfflineReceiptTest : Testing::EconomyTest {
    // 10 to 70 minutes pay 100 to 1000 coins; investments earn `percent` % of their rate for 2 hours at most.
    std::shared_ptr<const Content::GlobalConfig> Sample(int percent = 50) {
        return Testing::PatchedConfig({{"config/global.json", R"({"offlineEarningsSettings":
            {"minTimeMinutes": 10, "maxTimeMinutes": 70, "minEarning": 100, "maxEarning": 1000,
             "investmentsPercent": )" + std::to_string(percent) + R"(, "investmentsMaxHours": 2}})"}});
    }
    // Buys the first investment to level 2 and the second to level 1.
    void BuyInvestments() {
        Currencies::Wallet::AddTapCoins(Decimal(1000000000));
        auto& passive = PassiveEarningController::Instance();
        const auto& items = passive.Investments().ItemsData();
        ASSERT_GE(items.size(), 2u);
        ASSERT_TRUE(passive.Buy(*items[0]));
        ASSERT_TRUE(passive.Buy(*items[0]));
        ASSERT_TRUE(passive.Buy(*items[1]));
        ASSERT_EQ(passive.GetCurrentLevel(*items[0]), 2);
    }
    void ComeBackAfter(double seconds, int percent = 50) {
        Run(3);
        KillAndReopen(seconds);
        Boot(Sample(percent));
    }
    const WelcomeBack::OfflineReceiptData& Receipt() {
        return *WelcomeBackBonusController::Instance().Receipt();
    }
    // What each owned investment earns over `seconds` at half its rate.
    std::vector<Decimal> Expected(int64_t seconds) {
        std::vector<Decimal> amounts;
        auto& passive = PassiveEarningController::Instance();
        for (const auto& item : passive.Investments().ItemsData()) {
            const Decimal rate = Decimal::FromFloat(passive.GetEarningSpeed(*item));
            if (rate > Decimal()) {
                amounts.push_back(rate * Decimal(static_cast<long long>(seconds)) / Decimal(2));
            }
        }
        return amounts;
    }
    std::vector<Decimal> InvestmentLines() {
        std::vector<Decimal> amounts;
        for (const OfflineReceiptLine& line : Receipt().lines) {
            if (line.kind == OfflineReceiptLine::Kind::Investment) {
                amounts.push_back(line.Amount());
            }
        }
        return amounts;
    }
};

}  // namespace

// The receipt lists the time bonus and each investment's share of its rate over the time away (up to the
// limit); its lines add up exactly to what the claim pays, and a claim clears it.
TEST_F(OfflineReceiptTest, LinesAddUpToTheClaimedAmount) {
    struct Case {
        double awaySeconds;
        // The limit on the seconds counted.
        int64_t counted;
        const char* timeBonus;
    };
    Boot(Sample());
    BuyInvestments();
    for (const Case& c : {Case{30 * 60, 7200, "399.99999999999999999999999997"}, Case{3 * 3600, 7200, "1000"},
                          Case{5 * 60, 7200, nullptr}}) {
        ComeBackAfter(c.awaySeconds);
        auto& welcome = WelcomeBackBonusController::Instance();
        const auto& receipt = Receipt();
        // The last saved session moment is up to a saving round before the end.
        EXPECT_GE(receipt.awaySeconds, static_cast<int64_t>(c.awaySeconds));
        EXPECT_LE(receipt.awaySeconds, static_cast<int64_t>(c.awaySeconds) + 3);
        EXPECT_EQ(receipt.countedSeconds, std::min(receipt.awaySeconds, c.counted));
        EXPECT_EQ(InvestmentLines(), Expected(receipt.countedSeconds)) << c.awaySeconds;
        const bool hasBonus = c.timeBonus != nullptr;
        ASSERT_EQ(receipt.lines.size(), hasBonus ? 3u : 2u);
        if (hasBonus) {
            EXPECT_EQ(receipt.lines[0].kind, OfflineReceiptLine::Kind::TimeBonus);
            EXPECT_EQ(receipt.lines[0].Amount(), Decimal::Parse(c.timeBonus));
        }
        EXPECT_EQ(receipt.Total(), welcome.GetTapCoins()) << c.awaySeconds;
        const Decimal before = Currencies::Wallet::TapCoins();
        const Decimal total = receipt.Total();
        welcome.ReceiveEarnings();
        EXPECT_EQ(Currencies::Wallet::TapCoins() - before, total);
        EXPECT_TRUE(Receipt().lines.empty());
    }
}

// An unclaimed offer and its receipt survive a restart; the next absence adds to the same lines. A clock
// set back pays nothing and takes nothing away.
TEST_F(OfflineReceiptTest, UnclaimedReceiptAddsUpAndABackwardClockChangesNothing) {
    Boot(Sample());
    BuyInvestments();
    ComeBackAfter(20 * 60);
    const Decimal first = WelcomeBackBonusController::Instance().GetTapCoins();
    const int64_t firstSeconds = Receipt().countedSeconds;
    ComeBackAfter(-5 * 3600);
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), first);
    EXPECT_EQ(Receipt().Total(), first);
    ComeBackAfter(20 * 60);
    EXPECT_EQ(InvestmentLines(), Expected(firstSeconds + Receipt().countedSeconds));
    EXPECT_EQ(Receipt().Total(), WelcomeBackBonusController::Instance().GetTapCoins());

    // A waiting amount saved without a receipt (an older save) is one line of its own.
    Run(3);
    KillAndReopen(60);
    Store().DeleteKey(WelcomeBack::OfflineReceiptData::StoreKey);
    Store().SetString("WelcomeBackBonusData", R"({"_tapCoinsEarning": "250.5"})");
    Boot(Sample());
    ASSERT_EQ(Receipt().lines.size(), 3u);
    EXPECT_EQ(Receipt().lines[0].kind, OfflineReceiptLine::Kind::Earlier);
    EXPECT_EQ(Receipt().lines[0].Amount(), Decimal::Parse("250.5"));
    EXPECT_EQ(Receipt().Total(), WelcomeBackBonusController::Instance().GetTapCoins());
}

// A time-limited boost that ran out while the game was closed is named on the receipt; with a share of 0
// investments earn nothing away and only the time bonus is offered.
TEST_F(OfflineReceiptTest, EndedBoostsAreNamedAndAZeroShareEarnsNothing) {
    Boot(Sample(0));
    BuyInvestments();
    Boosts::BoostsController::Instance().ActivateBoost(*Testing::BoostConfig("TapX30", "TimeLimit", 0.25f));
    Boosts::BoostsController::Instance().ActivateBoost(*Testing::BoostConfig("TapX2", "TimeLimit", 2));
    ComeBackAfter(30 * 60, 0);
    EXPECT_EQ(Receipt().endedBoosts, std::vector<std::string>{"TapX30"});
    EXPECT_TRUE(InvestmentLines().empty());
    ASSERT_EQ(Receipt().lines.size(), 1u);
    EXPECT_EQ(Receipt().lines[0].kind, OfflineReceiptLine::Kind::TimeBonus);
}
