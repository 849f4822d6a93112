#include "economy/WelcomeBackBonusController.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/IOfflineEarningBoost.h"
#include "economy/PassiveEarningController.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace Brisko::Game::Logic::WelcomeBack {

void WelcomeBackBonusController::Initialize(const WelcomeBackBonusSettings& settings,
                                            Engine::DateTime lastSession) {
    _settings = settings;
    int minutes = 0;
    if (lastSession != Engine::DateTime::MinValue) {
        // Clamped so a stored date centuries away still converts to an int (anything past the maximum pays
        // the maximum, anything in the future pays nothing).
        const float total = std::clamp(
            static_cast<float>((Engine::DateTime::Now() - lastSession).TotalMinutes()), -1.0e9f, 1.0e9f);
        // Nearest integer, halves to the even neighbour (the default rounding mode).
        minutes = static_cast<int>(std::nearbyint(total));
    }
    // An offer not yet claimed stays (closing the sheet or a restart never loses it); this absence adds its
    // own.
    _data = Storage::DataStorage::Get<WelcomeBackBonusData>();
    _receipt = Storage::DataStorage::Get<OfflineReceiptData>();
    const Engine::Decimal waiting = _data->TapCoinsEarning();
    // A receipt that does not add up to what waits (a save from before receipts, a damaged one) becomes one
    // line for the whole waiting amount, so the lines always add up to what a claim pays.
    if (_receipt->Total() != waiting) {
        _receipt->Clear();
        if (waiting > Engine::Decimal()) {
            _receipt->Add(OfflineReceiptLine::Kind::Earlier, "", waiting);
        }
    }
    int64_t seconds = 0;
    if (lastSession != Engine::DateTime::MinValue) {
        // A clock set back gives no time away: nothing is paid and nothing waiting is taken.
        seconds = static_cast<int64_t>(
            std::clamp(std::floor((Engine::DateTime::Now() - lastSession).TotalSeconds()), 0.0, 1.0e12));
    }
    const Engine::Decimal timeBonus = GetEarningForMinutes(minutes);
    if (timeBonus > Engine::Decimal()) {
        _receipt->Add(OfflineReceiptLine::Kind::TimeBonus, "", timeBonus);
    }
    AddInvestmentsEarning(seconds);
    if (seconds > 0) {
        for (const Boosts::BoostType type : Boosts::BoostsController::Instance().EndedBeforeStart()) {
            _receipt->endedBoosts.push_back(Boosts::BoostTypeName(type));
        }
    }
    // The lines' sum, so a claim pays exactly what the receipt shows (adding in another order could round
    // the last digit differently).
    SetTapCoins(_receipt->Total());
}

void WelcomeBackBonusController::AddInvestmentsEarning(int64_t awaySeconds) {
    const int64_t limit = static_cast<int64_t>(std::max(_settings.InvestmentsMaxHours(), 0)) * 3600;
    const int64_t counted = std::min(awaySeconds, limit);
    const int32_t percent = _settings.InvestmentsPercent();
    if (counted <= 0 || percent <= 0) {
        return;
    }
    _receipt->awaySeconds = awaySeconds;
    _receipt->countedSeconds = counted;
    // The share of the rate, exact: 50 % of 0.1 coins a second for 3 hours is 540.
    const Engine::Decimal share = Engine::Decimal(percent) / Engine::Decimal(100);
    const PassiveEarning::PassiveEarningController& passive =
        PassiveEarning::PassiveEarningController::Instance();
    for (const auto& item : passive.Investments().ItemsData()) {
        if (!item) {
            continue;
        }
        const Engine::Decimal rate = Engine::Decimal::FromFloat(passive.GetEarningSpeed(*item));
        const Engine::Decimal amount = rate * Engine::Decimal(static_cast<long long>(counted)) * share;
        if (amount > Engine::Decimal()) {
            _receipt->Add(OfflineReceiptLine::Kind::Investment, item->Key(), amount);
        }
    }
}

void WelcomeBackBonusController::SetTapCoins(Engine::Decimal amount) {
    _tapCoinsEarning = amount;
    if (_data) {
        _data->SetTapCoinsEarning(amount);
    }
    _onTapCoinsChanged.Invoke(amount);
}

Engine::Decimal WelcomeBackBonusController::GetEarningForMinutes(int minutes) const {
    const int minTime = _settings.MinTimeMinutes();
    const int maxTime = _settings.MaxTimeMinutes();
    if (minutes < minTime) {
        return Engine::Decimal();
    }
    if (minutes >= maxTime) {
        return Engine::Decimal(_settings.MaxTapCoinsEarning());
    }
    const Engine::Decimal minEarning(_settings.MinTapCoinsEarning());
    const Engine::Decimal maxEarning(_settings.MaxTapCoinsEarning());
    const Engine::Decimal fraction = Engine::Decimal(minutes - minTime) / Engine::Decimal(maxTime - minTime);
    const Engine::Decimal base = minEarning + (maxEarning - minEarning) * fraction;
    Engine::Decimal amount = base;
    for (const Boosts::IOfflineEarningBoost* boost :
         Boosts::BoostsController::Instance().GetActiveBoosts<Boosts::IOfflineEarningBoost>()) {
        amount = amount + boost->GetBoostValue(base);
    }
    return amount;
}

void WelcomeBackBonusController::ReceiveEarnings() {
    Receive(Engine::Decimal(1));
}

void WelcomeBackBonusController::ReceiveDoubleEarnings() {
    Receive(Engine::Decimal(2));
}

void WelcomeBackBonusController::Receive(Engine::Decimal factor) {
    if (!IsAvailable()) {
        Engine::Log::Error("Offline earnings are not available or has allready obtained!");
        return;
    }
    // The claim, the record's cleared offer and the coins are committed together.
    Storage::DataStorage::Action action;
    const Engine::Decimal amount = _tapCoinsEarning * factor;
    SetTapCoins(Engine::Decimal());
    if (_receipt) {
        _receipt->Clear();
    }
    // A gift, not a rate of earning.
    Currencies::Wallet::AddBonusTapCoins(amount);
}

}  // namespace Brisko::Game::Logic::WelcomeBack
