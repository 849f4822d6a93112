/*
 * Objects are filled either by the constructor or from JSON through the field table, and are
 * read-only afterwards. BoostsController builds a new boost from one, but also takes one as a
 * request: ending boosts looks only at its type, and extending uses its type and hours.
 */
#pragma once
// A boost that can be granted (shop item, drone loot, reinvestment reward).

#include "economy/BoostDurationType.h"
#include "economy/BoostType.h"
#include "engine/json/FieldTable.h"

#include <string>
#include <utility>

namespace Brisko::Game::Logic::Boosts {

class BoostItemConfig {
public:
    BoostItemConfig() = default;
    // The values are stored unchecked; the range and the duration rule belong to the JSON table.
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

    // A time-limited boost needs a duration above 0.
    static constexpr auto JsonFields() {
        using B = BoostItemConfig;
        // The duration may be left out and then stays 0, which suits a Forever boost but fails the
        // check for a TimeLimit one.
        return Engine::JsonTable(Engine::JsonField("name", &B::_name).Required(),
                                 Engine::JsonField("boost", &B::_boost).Required(),
                                 Engine::JsonField("durationType", &B::_durationType).Required(),
                                 Engine::JsonField("durationTimeHours", &B::_durationTimeHours).Range(0, 1e6))
            .Check(&B::CheckJson);
    }

private:
    static void CheckJson(BoostItemConfig& boost, const Engine::JsonScope& at);
    std::string _name;
    Boosts::BoostType _boost = Boosts::BoostType::TapX2;
    // Together with 0 hours this default satisfies the duration rule.
    Boosts::BoostDurationType _durationType = Boosts::BoostDurationType::Forever;
    float _durationTimeHours = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
