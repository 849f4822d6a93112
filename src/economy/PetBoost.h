#pragma once
// The pet bonus: base x (PetLevelBonusPercent / 100) x pets bought, on taps, passive payments and the
// welcome-back amount. Activating it gives the player the first level-1 pet when they own none.

#include "economy/Boost.h"
#include "economy/IOfflineEarningBoost.h"
#include "economy/IPassiveEarningBoost.h"
#include "touch/ITapBoost.h"

namespace Brisko::Game::Logic::Boosts {

class PetBoost : public Boost, public ITapBoost, public IOfflineEarningBoost, public IPassiveEarningBoost {
public:
    PetBoost(std::shared_ptr<BoostInfo> data, float petLevelBonusPercent);

    Engine::Decimal GetBoostValue(Engine::Decimal originValue) const override;
    void Activate() override;

private:
    Engine::Decimal _petLevelBonus;
};

}  // namespace Brisko::Game::Logic::Boosts
