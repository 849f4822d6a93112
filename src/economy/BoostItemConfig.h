#pragma once
// A boost that can be granted (shop item, drone loot, reinvestment reward).

#include "core/ConfigAccess.h"
#include "economy/BoostDurationType.h"
#include "economy/BoostType.h"

#include <string>
#include <utility>

namespace Brisko::Game::Logic::Boosts {

class BoostItemConfig {
public:
    BoostItemConfig() = default;
    BoostItemConfig(std::string name, Boosts::BoostType boost, Boosts::BoostDurationType durationType,
                    float durationTimeHours)
        : _name(std::move(name)),
          _boost(boost),
          _durationType(durationType),
          _durationTimeHours(durationTimeHours) {}

    // Display name.
    const std::string& Name() const { return _name; }
    Boosts::BoostType BoostType() const { return _boost; }
    Boosts::BoostDurationType DurationType() const { return _durationType; }
    float DurationTimeHours() const { return _durationTimeHours; }

private:
    friend class Brisko::Content::ConfigReader;
    std::string _name;
    Boosts::BoostType _boost = Boosts::BoostType::TapX2;
    Boosts::BoostDurationType _durationType = Boosts::BoostDurationType::Forever;
    float _durationTimeHours = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
