#pragma once
// Keeps the active boosts in activation order: grants new ones, re-activates the saved ones at start,
// removes them when they finish or are ended, and answers which bonuses the earning code must add.

#include "core/PlainSingleton.h"
#include "economy/Boost.h"
#include "economy/BoostItemConfig.h"
#include "economy/BoostsData.h"
#include "touch/ITapBoost.h"

#include <memory>
#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Boosts {

class BoostsController : public Utils::PlainSingleton<BoostsController>, public ITapBoostSource {
public:
    BoostsController() = default;

    // Re-activates every saved boost, in stored order; a saved boost whose time is over ends at once. Pet
    // boosts add `petLevelBonusPercent` per pet.
    void Initialize(float petLevelBonusPercent);
    // Forgets the record and the active list; the boosts are not deactivated.
    void Dispose();

    // Grants a new instance (no check for an active one of the same type: bonuses then add up).
    void ActivateBoost(const BoostItemConfig& config);
    // Ends every active boost of the configuration's type.
    void DeactivateBoost(const BoostItemConfig& config);
    // Lengthens the running time-limited boost of the configuration's type that ends last by the
    // configuration's duration; false (nothing changed) when no boost of that type runs for a limited time.
    bool ExtendBoost(const BoostItemConfig& config);
    bool IsBoostActive(BoostType type) const;

    // The active boosts implementing T, in activation order (valid while they stay active).
    template <class T>
    std::vector<T*> GetActiveBoosts() const {
        std::vector<T*> result;
        for (const auto& boost : _activeBoosts) {
            if (T* typed = dynamic_cast<T*>(boost.first.get())) {
                result.push_back(typed);
            }
        }
        return result;
    }

    std::vector<const ITapBoost*> ActiveTapBoosts() const override {
        return GetActiveBoosts<const ITapBoost>();
    }
    size_t ActiveCount() const { return _activeBoosts.size(); }
    // The types of the saved time-limited boosts whose time ran out before this start (while the game was
    // closed), in stored order: the welcome-back receipt names them.
    const std::vector<BoostType>& EndedBeforeStart() const { return _endedBeforeStart; }

private:
    void Activate(const std::shared_ptr<Boost>& boost);
    void BoostFinishedCallback(Boost* boost);

    std::shared_ptr<BoostsData> _boostsData;
    float _petLevelBonusPercent = 0;
    std::vector<BoostType> _endedBeforeStart;
    // Each active boost with its OnFinished subscription.
    std::vector<std::pair<std::shared_ptr<Boost>, Engine::Subscription>> _activeBoosts;
};

}  // namespace Brisko::Game::Logic::Boosts
