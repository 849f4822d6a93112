/*
 * Builds boosts in two steps: GetBoostData makes a new description from a shop configuration, and
 * Create picks the class that fits the description's type and hands the description over to it. A
 * new boost type needs a case in Create, or it ends in the error path.
 */
#include "economy/BoostFactory.h"

#include "economy/PassiveEarningX30.h"
#include "economy/PassiveEarningX600.h"
#include "economy/PetBoost.h"
#include "economy/ReinvestmentBoost.h"
#include "economy/TapX2.h"
#include "economy/TapX30.h"
#include "economy/TouchHoldEarning.h"
#include "engine/base/Log.h"

namespace Brisko::Game::Logic::Boosts {

std::shared_ptr<Boost> BoostFactory::Create(std::shared_ptr<BoostInfo> data, float petLevelBonusPercent) {
    // The switch reads the type through data, so a missing description is replaced by a default
    // one first.
    if (!data) {
        data = std::make_shared<BoostInfo>();
    }
    switch (data->BoostType()) {
        case BoostType::TapX2:
            return std::make_shared<TapX2>(std::move(data));
        case BoostType::TouchHold:
            return std::make_shared<TouchHoldEarning>(std::move(data));
        case BoostType::Pet:
            return std::make_shared<PetBoost>(std::move(data), petLevelBonusPercent);
        case BoostType::Reinvestment:
            return std::make_shared<ReinvestmentBoost>(std::move(data));
        case BoostType::TapX30:
            return std::make_shared<TapX30>(std::move(data));
        case BoostType::InvestmentsX600:
            return std::make_shared<PassiveEarningX600>(std::move(data));
        case BoostType::InvestmentsX30:
            return std::make_shared<PassiveEarningX30>(std::move(data));
    }
    // Reading data is still valid here, because it is moved from only in cases that return.
    Engine::Log::ErrorFormat("Boost of type \"{0}\" was not created!", static_cast<int>(data->BoostType()));
    // Callers get a boost rather than null, but it is one shared object, not a new one per call.
    return Boost::Empty();
}

std::shared_ptr<BoostInfo> BoostFactory::GetBoostData(const BoostItemConfig& config) {
    // No end time is passed; Boost::Activate sets it when a time-limited boost first starts.
    return std::make_shared<BoostInfo>(config.BoostType(), config.DurationType(), config.DurationTimeHours());
}

}  // namespace Brisko::Game::Logic::Boosts
