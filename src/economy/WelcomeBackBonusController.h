#pragma once
// The one-time bonus for a returning player: worked out once at main-scene start from the minutes since the
// last session, between the configured minimum and maximum, and paid when claimed. What is offered is kept
// in WelcomeBackBonusData until it is claimed, and a later absence adds to it.

#include "core/PlainSingleton.h"
#include "economy/OfflineReceiptData.h"
#include "economy/WelcomeBackBonusData.h"
#include "economy/WelcomeBackBonusSettings.h"
#include "engine/base/DateTime.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"

#include <cstdint>
#include <memory>

namespace Brisko::Game::Logic::WelcomeBack {

class WelcomeBackBonusController : public Utils::PlainSingleton<WelcomeBackBonusController> {
public:
    WelcomeBackBonusController() = default;

    // Works out the bonus for the time since `lastSession` (the minimum date-time: a first run, no bonus).
    void Initialize(const WelcomeBackBonusSettings& settings, Engine::DateTime lastSession);
    void Dispose() {}

    bool IsAvailable() const { return _tapCoinsEarning > Engine::Decimal(); }
    Engine::Decimal GetTapCoins() const { return _tapCoinsEarning; }
    // The amount waiting, after it was worked out at start and after a claim (then 0).
    Engine::Event<Engine::Decimal>& OnTapCoinsChanged() { return _onTapCoinsChanged; }
    void ReceiveEarnings();
    void ReceiveDoubleEarnings();

    // The amount for m minutes away, with the active offline boosts.
    Engine::Decimal GetEarningForMinutes(int minutes) const;
    // What the waiting amount is made of (null before Initialize).
    const OfflineReceiptData* Receipt() const { return _receipt.get(); }

private:
    void Receive(Engine::Decimal factor);
    void SetTapCoins(Engine::Decimal amount);
    // The investments' share of their rates over the counted part of the absence, each on the receipt.
    void AddInvestmentsEarning(int64_t awaySeconds);

    WelcomeBackBonusSettings _settings;
    std::shared_ptr<WelcomeBackBonusData> _data;
    std::shared_ptr<OfflineReceiptData> _receipt;
    Engine::Decimal _tapCoinsEarning;
    Engine::Event<Engine::Decimal> _onTapCoinsChanged;
};

}  // namespace Brisko::Game::Logic::WelcomeBack
