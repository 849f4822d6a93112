/*
 * Drives the static Wallet through real records and a real store, checking balances, events, log
 * lines and the JSON finally written. Tap coins live in the WalletData record, and a payment
 * reduces them there; gem balances are read from integer keys in the store, which a payment leaves
 * as they were. The fixture collects the figure carried by each wallet event, so a test can
 * compare whole sequences and not just the last balance. Tests that look at saved text call
 * DataStorage::SaveData before Reopen.
 */
#include "GameTestSupport.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "core/WalletData.h"

#include <vector>

using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Currencies::Currency;
using Brisko::Game::Logic::Currencies::Price;
using Brisko::Game::Logic::Currencies::Wallet;
using Brisko::Game::Logic::Storage::DataStorage;
using Engine::Decimal;
using Engine::LogLevel;

namespace {

struct WalletTest : Brisko::Testing::GameTest {
    WalletTest() {
        AddRunner();
        Wallet::OnTapCoinsAmountUpdated().Add([this](Decimal v) { tapEvents.push_back(v); });
        Wallet::OnGemsAmountUpdated().Add([this](Decimal v) { gemEvents.push_back(v); });
    }
    // Writes the record directly and so bypasses the wallet's events: EraseTapCoins relies on this
    // when it expects a single event after setting 77. The record may be left dirty, which matters
    // to tests that check IsDirty.
    void SetCoins(const char* amount) {
        DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Decimal::Parse(amount));
    }
    // An upload attempt is visible here only through its log line, so matching entries are
    // counted. The count runs from the last log.Clear().
    size_t CountUploadLines() const {
        size_t n = 0;
        for (const auto& e : log.Entries()) {
            n += e.message.find("score not uploaded") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::vector<Decimal> tapEvents;
    std::vector<Decimal> gemEvents;
};

}  // namespace

TEST_F(WalletTest, AddTapCoinsRaisesTheNewBalance) {
    Wallet::AddTapCoins(Decimal(5));
    Wallet::AddTapCoins(Decimal::Parse("0.5"));
    EXPECT_EQ(Wallet::TapCoins(), Decimal::Parse("5.5"));
    // Each event carries the resulting balance, not the amount added: 5, then 5 + 0.5 = 5.5.
    EXPECT_EQ(tapEvents, (std::vector<Decimal>{Decimal(5), Decimal::Parse("5.5")}));
    EXPECT_TRUE(DataStorage::Get<Currencies::WalletData>()->IsDirty());
}

TEST_F(WalletTest, NegativeAmountsAreRefused) {
    SetCoins("10");
    // Saving clears the dirty flag left by SetCoins, so the IsDirty check below shows that the
    // refused calls did not touch the record.
    DataStorage::SaveData();
    Wallet::AddTapCoins(Decimal(-5));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to add negative amount (-5) of tap coins"));
    Wallet::AddGems(Decimal(-2));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to add negative amount (-2) of gems"));
    EXPECT_FALSE(Wallet::TryWithdraw(Price(Currency::Gem, "-3")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to withdraw negative amount (-3) of currency (Gem)"));
    EXPECT_EQ(Wallet::TapCoins(), Decimal(10));
    EXPECT_FALSE(DataStorage::Get<Currencies::WalletData>()->IsDirty());
    EXPECT_TRUE(tapEvents.empty());
    EXPECT_TRUE(gemEvents.empty());
}

// Withdrawals by currency and balance; an exact balance suffices, balances never go below 0.
TEST_F(WalletTest, WithdrawTable) {
    struct Case {
        const char* coins;
        int zvq;  // -1: key absent
        int ruxo;
        Currency currency;
        const char* amount;
        bool canWithdraw;
        // Tap coins only; the gem rows expect "0" here because paying in gems does not draw on
        // this balance.
        const char* coinsAfter;
    };
    // The comma groups digits: 99.5 would cover a price of 1, so the refusal shows that "1,000" is
    // read as 1000. The last row has ZVQ 100 but RUXO 3 against a price of 4, so its refusal shows
    // that each gem currency is checked against its own key.
    const Case cases[] = {
        {"100", -1, -1, Currency::TapCoin, "100", true, "0"},
        {"100", -1, -1, Currency::TapCoin, "100.01", false, "100"},
        {"99.5", -1, -1, Currency::TapCoin, "1,000", false, "99.5"},
        {"1000", -1, -1, Currency::TapCoin, "1,000", true, "0"},
        {"5", -1, -1, Currency::TapCoin, "abc", true, "5"},  // unparsable price: free
        {"0", -1, -1, Currency::Gem, "1", false, "0"},       // no stored gem balance
        {"0", 10, -1, Currency::Gem, "3", true, "0"},
        {"0", 10, -1, Currency::Gem, "10", true, "0"},
        {"0", 10, -1, Currency::Gem, "11", false, "0"},
        {"0", -1, 4, Currency::GemRuxo, "4", true, "0"},
        {"0", 100, 3, Currency::GemRuxo, "4", false, "0"},
    };
    for (const Case& c : cases) {
        Restart();
        AddRunner();
        SetCoins(c.coins);
        // A value of -1 merely skips the write and removes nothing, so the row must start without
        // the key.
        if (c.zvq >= 0) {
            Store().SetInt("zorvekZVQ", c.zvq);
        }
        if (c.ruxo >= 0) {
            Store().SetInt("zorvekRUXO", c.ruxo);
        }
        Price price(c.currency, c.amount);
        // CanWithdraw has to be asked first, because TryWithdraw changes the balance: after paying
        // 100 out of 100, the same question would be answered with false.
        EXPECT_EQ(Wallet::CanWithdraw(price), c.canWithdraw) << c.coins << " / " << c.amount;
        EXPECT_EQ(Wallet::TryWithdraw(price), c.canWithdraw) << c.coins << " / " << c.amount;
        EXPECT_EQ(Wallet::TapCoins(), Decimal::Parse(c.coinsAfter)) << c.coins << " / " << c.amount;
        EXPECT_GE(Wallet::TapCoins(), Decimal());
    }
}

// Tap coins 100, price 100: the balance is 0 and one score upload starts (it needs no server to be built).
TEST_F(WalletTest, TapCoinPurchaseUploadsTheScoreOnce) {
    SetCoins("100");
    auto statistics = DataStorage::Get<Statistics::StatisticData>();
    statistics->SetTotalTaps(12);
    // Setup output is dropped here so that the counts below cover the purchase alone.
    log.Clear();
    tapEvents.clear();
    EXPECT_TRUE(Wallet::TryWithdraw(Price(Currency::TapCoin, "100")));
    EXPECT_EQ(Wallet::TapCoins(), Decimal());
    EXPECT_EQ(CountUploadLines(), 1u);
    // The upload takes its figures after the payment: coins are already 0, not 100.
    EXPECT_TRUE(log.ContainsText("coins 0, taps 12"));
    EXPECT_EQ(tapEvents, std::vector<Decimal>{Decimal()});
    // Gem purchases upload nothing.
    Store().SetInt("zorvekZVQ", 10);
    EXPECT_TRUE(Wallet::TryWithdraw(Price(Currency::Gem, "1")));
    // The log was not cleared in between, so an unchanged total of 1 means the gem purchase added
    // no line.
    EXPECT_EQ(CountUploadLines(), 1u);
}

// Gem payments report the store's balance and leave it unchanged; only the figure is recorded.
TEST_F(WalletTest, GemWithdrawalReportsTheStoredBalance) {
    Store().SetInt("zorvekZVQ", 10);
    Store().SetInt("zorvekRUXO", 7);
    EXPECT_TRUE(Wallet::TryWithdraw(Price(Currency::Gem, "3")));
    EXPECT_EQ(gemEvents, std::vector<Decimal>{Decimal(10)});
    EXPECT_EQ(Wallet::Gems(), Decimal(10));
    // A RUXO payment reports the ZVQ balance too: the counter it updates shows ZVQ.
    EXPECT_TRUE(Wallet::TryWithdraw(Price(Currency::GemRuxo, "2")));
    EXPECT_EQ(gemEvents.back(), Decimal(10));
    Wallet::AddGems(Decimal(4));
    EXPECT_EQ(gemEvents.back(), Decimal(10));
    EXPECT_EQ(Wallet::Gems(), Decimal(10));
    DataStorage::SaveData();
    // The recorded 14 is the store's 10 plus the 4 added; the payments of 3 and 2 do not lower it.
    // The tap coin text is empty because this test never sets that balance.
    EXPECT_EQ(Reopen()->GetString("WalletData"), R"({"_tapCoinsAmountStr":"","_gemsAmountStr":"14"})");
}

TEST_F(WalletTest, UnsupportedCurrencyIsRefused) {
    SetCoins("100");
    // A price of 1 is well within the balance of 100, so the refusal can only come from the
    // currency value.
    Price price(static_cast<Currency>(7), "1");
    EXPECT_FALSE(Wallet::CanWithdraw(price));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Currency \"7\" are not supported"));
    EXPECT_FALSE(Wallet::TryWithdraw(price));
    EXPECT_EQ(Wallet::TapCoins(), Decimal(100));
}

TEST_F(WalletTest, EraseTapCoins) {
    SetCoins("77");
    Wallet::EraseTapCoins();
    EXPECT_EQ(Wallet::TapCoins(), Decimal());
    EXPECT_EQ(tapEvents, std::vector<Decimal>{Decimal()});
}

// Listeners may call back into the wallet from inside the event.
TEST_F(WalletTest, ListenersMayCallBack) {
    Decimal seen;
    // Seeing 2 rather than 0 inside the handler requires the wallet to store the new balance
    // before it raises the event.
    Wallet::OnTapCoinsAmountUpdated().Add([&](Decimal) { seen = Wallet::TapCoins(); });
    Wallet::AddTapCoins(Decimal(2));
    EXPECT_EQ(seen, Decimal(2));
}

// The stored text keeps the scale: 1.50 loads with scale 2 and is written back with two decimals.
TEST_F(WalletTest, StoredAmountKeepsItsScale) {
    // The text must be in the store before the wallet first reads the record, since the record is
    // loaded from it.
    Store().SetString("WalletData", R"({"_tapCoinsAmountStr":"1.50","_gemsAmountStr":""})");
    EXPECT_EQ(Wallet::TapCoins().Scale(), 2);
    Wallet::AddTapCoins(Decimal::Parse("1.25"));
    EXPECT_EQ(Wallet::TapCoins().ToString(), "2.75");
    // 2.75 + 0.25 is a whole number, yet it must be saved as "3.00": the sum keeps two decimals
    // and is not shortened to "3".
    Wallet::AddTapCoins(Decimal::Parse("0.25"));
    DataStorage::SaveData();
    EXPECT_EQ(Reopen()->GetString("WalletData"), R"({"_tapCoinsAmountStr":"3.00","_gemsAmountStr":""})");

    // A stored text that does not parse reads as 0, silently.
    Restart();
    // Cleared so that the error count covers just the load of the bad text. Unlike a Price with
    // unreadable text, which logs an error, the record falls back to 0 without one.
    log.Clear();
    Store().SetString("WalletData", R"({"_tapCoinsAmountStr":"lots"})");
    EXPECT_EQ(Wallet::TapCoins(), Decimal());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(WalletTest, PriceAmountParsing) {
    struct Case {
        const char* text;
        const char* value;
        bool error;
    };
    // Parentheses mean a negative amount, so "(5)" parses without an error to -5. Text that cannot
    // be read, the empty string included, gives 0 and logs the error.
    const Case cases[] = {
        {"1,000", "1000", false}, {" 12.50 ", "12.50", false}, {"1e3", "1000", false},
        {"(5)", "-5", false},     {"abc", "0", true},          {"", "0", true},
    };
    for (const Case& c : cases) {
        // Without this, a message logged for an earlier row could answer the check for a later
        // one.
        log.Clear();
        EXPECT_EQ(Price(Currency::TapCoin, c.text).Amount(), Decimal::Parse(c.value)) << c.text;
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("Unable to parse price amount: ") + c.text),
                  c.error)
            << c.text;
    }
}
