/*
 * Computes the pet bonus from the number of pets owned at the moment of the call, so a newly
 * bought pet counts from the next payment without reactivating the boost.
 */
#include "economy/PetBoost.h"

#include "core/DataStorage.h"
#include "economy/CreaturesData.h"
#include "economy/CreaturesManager.h"

namespace Brisko::Game::Logic::Boosts {

// Divided in single precision, then taken with 7 significant digits: 10 % is exactly 0.1.
PetBoost::PetBoost(std::shared_ptr<BoostInfo> data, float petLevelBonusPercent)
    : Boost(std::move(data)), _petLevelBonus(Engine::Decimal::FromFloat(petLevelBonusPercent / 100.0f)) {}

Engine::Decimal PetBoost::GetBoostValue(Engine::Decimal originValue) const {
    // With 10 % per pet and 3 pets, a base of 200 gives 200 x (0.1 x 3) = 60; with no pets the
    // bonus is 0.
    const auto pets = Storage::DataStorage::Get<Creatures::CreaturesData>()->PetsBoughtView().size();
    return originValue * (_petLevelBonus * Engine::Decimal(static_cast<long long>(pets)));
}

void PetBoost::Activate() {
    Boost::Activate();
    // Players who own a pet get no further one. Without a CreaturesManager instance the boost is
    // still active, but no pet is bought.
    if (!Creatures::CreaturesManager::IsPetBought()) {
        if (Creatures::CreaturesManager* manager = Creatures::CreaturesManager::Instance()) {
            manager->BuyPet();
        }
    }
}

}  // namespace Brisko::Game::Logic::Boosts
