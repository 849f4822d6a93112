#pragma once
// The one-time bonus for a returning player: worked out once at main-scene start from the minutes since the
// last session, between the configured minimum and maximum, and paid when claimed. Not persisted.

#include "core/PlainSingleton.h"
#include "economy/WelcomeBackBonusSettings.h"
#include "engine/base/DateTime.h"
#include "engine/base/Decimal.h"

namespace Brisko::Game::Logic::WelcomeBack {

class WelcomeBackBonusController : public Utils::PlainSingleton<WelcomeBackBonusController> {
public:
    WelcomeBackBonusController() = default;

    // Works out the bonus for the time since `lastSession` (the minimum date-time: a first run, no bonus).
    void Initialize(const WelcomeBackBonusSettings& settings, Engine::DateTime lastSession);
    void Dispose() {}

    bool IsAvailable() const { return _tapCoinsEarning > Engine::Decimal(); }
    Engine::Decimal GetTapCoins() const { return _tapCoinsEarning; }
    void ReceiveEarnings();
    void ReceiveDoubleEarnings();

    // The amount for m minutes away, with the active offline boosts.
    Engine::Decimal GetEarningForMinutes(int minutes) const;

private:
    void Receive(Engine::Decimal factor);

    WelcomeBackBonusSettings _settings;
    Engine::Decimal _tapCoinsEarning;
};

}  // namespace Brisko::Game::Logic::WelcomeBack
