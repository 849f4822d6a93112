#include "economy/BoostsData.h"

#include <algorithm>

namespace Brisko::Game::Logic::Boosts {

void BoostsData::AddBoost(std::shared_ptr<BoostInfo> boost) {
    _boosts.push_back(std::move(boost));
    MarkDirty();
}

void BoostsData::RemoveBoost(const BoostInfo* boost) {
    auto it =
        std::find_if(_boosts.begin(), _boosts.end(), [boost](const auto& b) { return b.get() == boost; });
    if (it != _boosts.end()) {
        _boosts.erase(it);
        MarkDirty();
    }
}

void BoostsData::BoostChanged(const BoostInfo* /*boost*/) {
    MarkDirty();
}

void BoostsData::RemoveBoost(Boosts::BoostType type) {
    const auto removed = std::erase_if(_boosts, [type](const auto& b) { return b->BoostType() == type; });
    if (removed > 0) {
        MarkDirty();
    }
}

}  // namespace Brisko::Game::Logic::Boosts
