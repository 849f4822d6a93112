/*
 * Static entry points over two kinds of state: the WalletData record, which holds balances, and
 * the per-runtime WalletEvents, which holds the events, the uploader and the bonus sum. A tap-coin
 * change is written to the record before its events go out, so listeners read the new balance.
 * Payments pass through CanWithdraw first, and those in tap coins also start a score upload as a
 * routine of its own.
 */
#include "core/Wallet.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "core/StatisticData.h"
#include "core/WalletData.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

namespace Brisko::Game::Logic::Currencies {

namespace {

// State that lasts for one runtime and is not saved, so bonusTapCoins starts from zero with each
// run.
struct WalletEvents {
    Engine::Event<Engine::Decimal> onTapCoinsAmountUpdated;
    Engine::Event<Engine::Decimal> onGemsAmountUpdated;
    Engine::Event<Engine::Decimal> onTapCoinsEarned;
    Wallet::ScoreUploader scoreUploader;
    Engine::Decimal bonusTapCoins;
};

WalletEvents& Events() {
    return Engine::RuntimeLocal<WalletEvents>();
}

// Fetched anew on each call; callers keep the pointer only for the length of one operation.
std::shared_ptr<WalletData> Record() {
    return Storage::DataStorage::Get<WalletData>();
}

}  // namespace

Engine::Event<Engine::Decimal>& Wallet::OnTapCoinsAmountUpdated() {
    return Events().onTapCoinsAmountUpdated;
}

Engine::Event<Engine::Decimal>& Wallet::OnGemsAmountUpdated() {
    return Events().onGemsAmountUpdated;
}

Engine::Event<Engine::Decimal>& Wallet::OnTapCoinsEarned() {
    return Events().onTapCoinsEarned;
}

Engine::Decimal Wallet::TapCoins() {
    return Record()->TapCoinsAmount();
}

Engine::Decimal Wallet::Gems() {
    return Record()->GemsAmount();
}

Engine::Decimal Wallet::GemsRuxo() {
    return Record()->GemsAmountRuxo();
}

// Zero is accepted: the balance stays the same, yet both events are raised.
void Wallet::AddTapCoins(Engine::Decimal amount) {
    if (amount < Engine::Decimal()) {
        Engine::Log::ErrorFormat("Unable to add negative amount ({0}) of tap coins", amount);
        return;
    }
    auto data = Record();
    data->SetTapCoinsAmount(data->TapCoinsAmount() + amount);
    // The balance event comes before the earned event, so anything shown from the balance is up to
    // date when earnings are handled.
    OnTapCoinsAmountUpdated().Invoke(data->TapCoinsAmount());
    OnTapCoinsEarned().Invoke(amount);
}

void Wallet::AddBonusTapCoins(Engine::Decimal amount) {
    if (amount > Engine::Decimal()) {
        // The sum grows before AddTapCoins raises its events, so a listener that subtracts bonuses
        // from earnings already sees this one. Negative amounts are kept out here because
        // AddTapCoins rejects them.
        Events().bonusTapCoins = Events().bonusTapCoins + amount;
    }
    AddTapCoins(amount);
}

Engine::Decimal Wallet::BonusTapCoinsReceived() {
    return Events().bonusTapCoins;
}

void Wallet::AddGems(Engine::Decimal amount) {
    if (amount < Engine::Decimal()) {
        Engine::Log::ErrorFormat("Unable to add negative amount ({0}) of gems", amount);
        return;
    }
    // The figure goes to the record while Gems reads the preference store. With 100 in the store,
    // adding 5 records 105 and the event still shows 100.
    Record()->SetGemsAmount(Gems() + amount);
    OnGemsAmountUpdated().Invoke(Gems());
}

bool Wallet::CanWithdraw(const Price& price) {
    Engine::Decimal balance;
    switch (price.Currency()) {
        case Currency::TapCoin:
            balance = TapCoins();
            break;
        case Currency::Gem:
            balance = Gems();
            break;
        case Currency::GemRuxo:
            balance = GemsRuxo();
            break;
        default:
            Engine::Log::Error("Currency \"" + CurrencyName(price.Currency()) + "\" are not supported");
            return false;
    }
    // A balance of 10 against a price of 10 leaves 0 and passes; 9 leaves -1 and fails. A negative
    // price would pass too, which is why TryWithdraw checks the sign itself first.
    return balance - price.Amount() >= Engine::Decimal();
}

bool Wallet::TryWithdraw(const Price& price) {
    const Engine::Decimal amount = price.Amount();
    if (amount < Engine::Decimal()) {
        Engine::Log::ErrorFormat("Unable to withdraw negative amount ({0}) of currency ({1})", amount,
                                 CurrencyName(price.Currency()));
        return false;
    }
    if (!CanWithdraw(price)) {
        return false;
    }
    auto data = Record();
    // Needs no default case: CanWithdraw has already refused currencies it does not list, so a
    // currency added there needs a case here too.
    switch (price.Currency()) {
        case Currency::TapCoin:
            data->SetTapCoinsAmount(TapCoins() - amount);
            // Must follow the balance change, because save takes its score texts at once and they
            // have to show the coins left after the purchase.
            save();
            OnTapCoinsAmountUpdated().Invoke(data->TapCoinsAmount());
            break;
        case Currency::Gem:
            data->SetGemsAmount(Gems() - amount);
            OnGemsAmountUpdated().Invoke(Gems());
            break;
        case Currency::GemRuxo:
            data->SetGemsAmountRuxo(GemsRuxo() - amount);
            // The event shows the ZVQ balance: the RUXO one in its place would read as ZVQ.
            OnGemsAmountUpdated().Invoke(Gems());
            break;
    }
    return true;
}

void Wallet::GemBalancesChanged() {
    OnGemsAmountUpdated().Invoke(Gems());
}

void Wallet::EraseTapCoins() {
    auto data = Record();
    // Goes straight to the record, so only the balance event is raised and the reset does not
    // count as an earning.
    data->SetTapCoinsAmount(Engine::Decimal());
    OnTapCoinsAmountUpdated().Invoke(data->TapCoinsAmount());
}

Wallet::ScoreTexts Wallet::GetScoreTexts() {
    const auto statistics = Storage::DataStorage::Get<Statistics::StatisticData>();
    ScoreTexts texts;
    texts.TapsT = std::to_string(statistics->TotalTaps());
    texts.TapsCR = std::to_string(statistics->CurrentSessionTaps());
    texts.TimeTotal = Utils::Helpers::GetFormattedTime(statistics->TotalPlayTime());
    texts.TimeRound = Utils::Helpers::GetFormattedTime(statistics->CurrentSessionPlayTime());
    texts.oppenedP = std::to_string(statistics->DroppedPackages());
    texts.reinvest = std::to_string(statistics->ReinvestsCount());
    texts.coins = TapCoins().ToString();
    return texts;
}

void Wallet::save() {
    // The texts are built before the routine starts, so later changes do not alter this upload.
    // Detach gives up the handle, so the upload runs on by itself and cannot be stopped through
    // it.
    Utils::RoutineRunner::StartRoutine(saveScore(GetScoreTexts())).Detach();
}

void Wallet::SetScoreUploader(ScoreUploader uploader) {
    Events().scoreUploader = std::move(uploader);
}

// Takes the texts by value because the routine can outlive the call that started it; a reference
// to the caller's temporary would dangle after a suspension.
Engine::Routine<> Wallet::saveScore(ScoreTexts texts) {
    // The local copy keeps the callable alive across co_await even if SetScoreUploader replaces it
    // meanwhile. An empty function tests false and falls through to the log.
    if (ScoreUploader uploader = Events().scoreUploader) {
        co_await uploader(std::move(texts));
        co_return;
    }
    Engine::Log::DebugFormat("Wallet: no game server is configured; score not uploaded (coins {0}, taps {1})",
                             texts.coins, texts.TapsT);
    co_return;
}

}  // namespace Brisko::Game::Logic::Currencies
