#include "economy/PetBoost.h"

#include "core/DataStorage.h"
#include "economy/CreaturesData.h"
#include "economy/CreaturesManager.h"
#include "touch/CurrentConfig.h"

namespace Brisko::Game::Logic::Boosts {

PetBoost::PetBoost(std::shared_ptr<BoostInfo> data) : Boost(std::move(data)) {
    // Divided in single precision, then taken with 7 significant digits: 10 % is exactly 0.1.
    _petLevelBonus = Engine::Decimal::FromFloat(CurrentGlobalConfig().PetLevelBonusPercent() / 100.0f);
}

Engine::Decimal PetBoost::GetBoostValue(Engine::Decimal originValue) const {
    const auto pets = Storage::DataStorage::Get<Creatures::CreaturesData>()->PetsBoughtView().size();
    return originValue * (_petLevelBonus * Engine::Decimal(static_cast<long long>(pets)));
}

void PetBoost::Activate() {
    Boost::Activate();
    if (!Creatures::CreaturesManager::IsPetBought()) {
        if (Creatures::CreaturesManager* manager = Creatures::CreaturesManager::Instance()) {
            manager->BuyPet();
        }
    }
}

}  // namespace Brisko::Game::Logic::Boosts
