#include "core/GameTestSupport.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "core/WalletData.h"
#include "engine/prefs/PreferenceStore.h"
#include "touch/EarningsHistoryData.h"
#include "touch/EarningsSampler.h"

#include <functional>
#include <string>
#include <vector>

using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Currencies::Currency;
using Brisko::Game::Logic::Currencies::Price;
using Brisko::Game::Logic::Currencies::Wallet;
using Brisko::Game::Logic::Statistics::EarningsHistoryData;
using Brisko::Game::Logic::Statistics::EarningsSampler;
using Brisko::Game::Logic::Storage::DataStorage;
using Engine::Decimal;

namespace {

struct EarningsHistoryTest : Brisko::Testing::GameTest {
    EarningsHistoryTest() { StartSampler(); }

    void StartSampler() {
        AddRunner();
        EarningsSampler::Instance().Initialize();
    }
    void RestartGame() {
        Restart();
        StartSampler();
    }
    std::shared_ptr<EarningsHistoryData> History() { return DataStorage::Get<EarningsHistoryData>(); }
    // Seconds of play on the game's clock, a quarter second a frame.
    void Play(double seconds) { runtime->RunFor(seconds, 0.25); }

    static std::vector<Decimal> Amounts(std::initializer_list<const char*> texts) {
        std::vector<Decimal> amounts;
        for (const char* text : texts) {
            amounts.push_back(Decimal::Parse(text));
        }
        return amounts;
    }
};

}  // namespace

// Closed minutes are written when they close; the open minute is written on quit, so short sessions add
// up. A killed run loses only what the open minute gathered since the last write.
TEST_F(EarningsHistoryTest, SamplesSurviveARestart) {
    Wallet::AddTapCoins(Decimal::Parse("10.5"));
    Play(59);
    EXPECT_TRUE(History()->Minutes().empty());
    EXPECT_FALSE(History()->IsDirty()) << "the open minute is not written every second";
    Play(1);
    ASSERT_EQ(History()->Minutes(), Amounts({"10.5"}));
    EXPECT_TRUE(History()->IsDirty());
    DataStorage::SaveData();

    Wallet::AddTapCoins(Decimal(3));
    Play(20);
    runtime->OnQuit.Invoke();
    RestartGame();
    EXPECT_EQ(History()->Minutes(), Amounts({"10.5"}));
    EXPECT_EQ(History()->OpenMinute(), Decimal(3));
    EXPECT_EQ(History()->OpenMinuteSeconds(), 20);

    // The second session finishes the minute the first one began.
    Wallet::AddTapCoins(Decimal(4));
    Play(40);
    EXPECT_EQ(History()->Minutes(), Amounts({"10.5", "7"}));
    DataStorage::SaveData();

    Wallet::AddTapCoins(Decimal(100));
    Play(30);
    RestartGame();  // killed: no quit save
    EXPECT_EQ(History()->Minutes(), Amounts({"10.5", "7"}));
    EXPECT_EQ(History()->OpenMinute(), Decimal());
    EXPECT_EQ(History()->OpenMinuteSeconds(), 0);
    EXPECT_EQ(History()->OpenHourMinutes(), 2);
}

// Sixty minutes make an hour; the rings keep the last 60 minutes and the last 24 hours.
TEST_F(EarningsHistoryTest, MinutesRollOverIntoHours) {
    EarningsSampler::Instance().Dispose();
    EarningsHistoryData data;
    Decimal firstHour;
    for (int minute = 1; minute <= 25 * 60 + 1; ++minute) {
        data.AddEarned(Decimal(minute));
        if (minute <= 60) {
            firstHour += Decimal(minute);
        }
        int closed = 0;
        for (int second = 0; second < 60; ++second) {
            closed += data.AddPlaySecond() ? 1 : 0;
        }
        ASSERT_EQ(closed, 1);
        if (minute == 60) {
            EXPECT_EQ(data.Hours(), std::vector<Decimal>{firstHour});
            EXPECT_EQ(data.Minutes().size(), 60u);
            EXPECT_EQ(data.OpenHour(), Decimal());
        }
    }
    ASSERT_EQ(data.Minutes().size(), EarningsHistoryData::MinutesKept);
    EXPECT_EQ(data.Minutes().front(), Decimal(25 * 60 + 1 - 59));
    EXPECT_EQ(data.Minutes().back(), Decimal(25 * 60 + 1));
    ASSERT_EQ(data.Hours().size(), EarningsHistoryData::HoursKept);
    // Hour h (1-based) holds minutes 60(h-1)+1 .. 60h: 3600h - 1770. The first of the 25 was dropped.
    EXPECT_EQ(data.Hours().front(), Decimal(3600 * 2 - 1770));
    EXPECT_EQ(data.Hours().back(), Decimal(3600 * 25 - 1770));
    EXPECT_EQ(data.OpenHour(), Decimal(25 * 60 + 1));
    EXPECT_EQ(data.OpenHourMinutes(), 1);
}

// Samples follow play time alone: the wall clock set back or forward, within a run or between runs, adds
// no sample and moves none, and a long stall of the game (one huge frame) counts as one second.
TEST_F(EarningsHistoryTest, ClockSetBackOrForwardNeverMovesTheRing) {
    Wallet::AddTapCoins(Decimal(6));
    Play(30);
    now = now.AddDays(-3);
    Play(30);
    EXPECT_EQ(History()->Minutes(), Amounts({"6"}));

    now = now.AddDays(40);
    Wallet::AddTapCoins(Decimal(2));
    runtime->Step(7200.0);
    EXPECT_EQ(History()->Minutes(), Amounts({"6"}));
    EXPECT_EQ(History()->OpenMinuteSeconds(), 1);
    runtime->OnQuit.Invoke();

    now = now.AddDays(-5 * 365);
    RestartGame();
    EXPECT_EQ(History()->Minutes(), Amounts({"6"}));
    EXPECT_EQ(History()->OpenMinute(), Decimal(2));
    Play(59);
    EXPECT_EQ(History()->Minutes(), Amounts({"6", "2"}));
    EXPECT_TRUE(History()->Hours().empty());
}

// A stored ring that cannot be read whole is logged and starts again empty; the game goes on counting.
TEST_F(EarningsHistoryTest, BadStoredRingIsLoggedAndReset) {
    std::string sixtyOne = "[";
    for (int i = 0; i < 61; ++i) {
        sixtyOne += std::string(i == 0 ? "" : ",") + "\"1\"";
    }
    sixtyOne += "]";
    const std::string cases[] = {
        R"({"_minutes": ["5", "abc"], "_hours": ["1"]})",
        R"({"_minutes": ["5", -3]})",
        R"({"_minutes": ["-3"]})",
        R"({"_minutes": "5"})",
        R"({"_hours": ["1.2.3"]})",
        R"({"_openMinute": "lots"})",
        R"({"_openMinuteSeconds": 75})",
        R"({"_openHourMinutes": -1})",
        R"({"_minutes": )" + sixtyOne + "}",
        R"({"_minutes": ["1"], "_openMinute": ["2"]})",
        "not json at all",
        "[1, 2, 3]",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Store().SetString(EarningsHistoryData::StoreKey, text);
        Store().Flush();
        RestartGame();
        log.Clear();
        EXPECT_TRUE(History()->Minutes().empty());

        EXPECT_TRUE(History()->Hours().empty());
        EXPECT_EQ(History()->OpenMinute(), Decimal());
        EXPECT_EQ(History()->OpenMinuteSeconds(), 0);
        EXPECT_TRUE(log.ContainsText("EarningsHistoryData")) << "the damage is logged";
        Wallet::AddTapCoins(Decimal(1));
        Play(60);
        EXPECT_EQ(History()->Minutes(), Amounts({"1"}));
    }
    // A sound record reads whole.
    Store().SetString(EarningsHistoryData::StoreKey,
                      R"({"_minutes": ["1", "2.50"], "_hours": ["90"], "_openMinute": "4", )"
                      R"("_openMinuteSeconds": 12, "_openHour": "3.5", "_openHourMinutes": 2})");
    Store().Flush();
    RestartGame();
    EXPECT_EQ(History()->Minutes(), Amounts({"1", "2.50"}));
    EXPECT_EQ(History()->Hours(), Amounts({"90"}));
    EXPECT_EQ(History()->OpenMinute(), Decimal(4));
    EXPECT_EQ(History()->OpenMinuteSeconds(), 12);
    EXPECT_EQ(History()->OpenHour(), Decimal::Parse("3.5"));
    EXPECT_EQ(History()->OpenHourMinutes(), 2);
}

// Earned means credited as earnings: every kind of income counts, payments and balance changes do not.
TEST_F(EarningsHistoryTest, WhatCountsAsEarned) {
    struct Case {
        const char* name;
        std::function<void()> operation;
        const char* earned;
    };
    const Case cases[] = {
        {"taps and passive income", [] { Wallet::AddTapCoins(Decimal::Parse("2.25")); }, "2.25"},
        {"drone coins, welcome-back, goal rewards", [] { Wallet::AddBonusTapCoins(Decimal(40)); }, "40"},
        {"a negative amount (refused)", [] { Wallet::AddTapCoins(Decimal(-5)); }, "0"},
        {"a purchase", [] { Wallet::TryWithdraw(Price(Currency::TapCoin, "30")); }, "0"},
        {"a purchase refused", [] { Wallet::TryWithdraw(Price(Currency::TapCoin, "5000")); }, "0"},
        {"gems from a package", [] { Wallet::AddGems(Decimal(3)); }, "0"},
        {"a gem purchase", [] { Wallet::TryWithdraw(Price(Currency::Gem, "0")); }, "0"},
        {"coins erased (new round)", [] { Wallet::EraseTapCoins(); }, "0"},
        {"a balance set directly (a loaded or imported save)",
         [] { DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Decimal(900)); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Decimal(100));
        History()->Reset();
        c.operation();
        EXPECT_EQ(History()->OpenMinute(), Decimal::Parse(c.earned));
    }
}
