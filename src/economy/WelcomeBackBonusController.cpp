#include "economy/WelcomeBackBonusController.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/IOfflineEarningBoost.h"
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
    SetTapCoins(_data->TapCoinsEarning() + GetEarningForMinutes(minutes));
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
    // A gift, not a rate of earning.
    Currencies::Wallet::AddBonusTapCoins(amount);
}

}  // namespace Brisko::Game::Logic::WelcomeBack
