#pragma once
// Reinvesting resets the furnishing progress for a permanent bonus that grows with every reinvestment:
// multiplier = ReinvestOverallBonusPercent / 100 x the saved reinvestment count.

#include "core/PlainSingleton.h"
#include "economy/ReinvestmentSettings.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"

namespace Brisko::Game::Logic::Reinvestment {

class ReinvestmentController : public Utils::PlainSingleton<ReinvestmentController> {
public:
    ReinvestmentController() = default;

    // The settings must outlive this controller's use.
    void Initialize(const ReinvestmentSettings& settings);
    void Dispose() {}

    // 0 until Initialize has run.
    Engine::Decimal GetMultiplier() const { return _multiplier; }
    void Reinvest();
    Engine::Event<>& OnReinvested() { return _onReinvested; }

private:
    void UpdateMultiplier(long long count);

    const ReinvestmentSettings* _settings = nullptr;
    Engine::Decimal _multiplier;
    Engine::Decimal _percentRelValue;
    Engine::Event<> _onReinvested;
};

}  // namespace Brisko::Game::Logic::Reinvestment
