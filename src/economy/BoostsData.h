#pragma once
// Every boost the player holds, in the order they were granted.

#include "core/Data.h"
#include "economy/BoostInfo.h"

#include <memory>
#include <vector>

namespace Brisko::Game::Logic::Boosts {

class BoostsData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "BoostsData";

    // A snapshot: later changes to the record do not affect it.
    std::vector<std::shared_ptr<BoostInfo>> Boosts() const { return _boosts; }
    void AddBoost(std::shared_ptr<BoostInfo> boost);
    // Removes that entry (by identity, first occurrence).
    void RemoveBoost(const BoostInfo* boost);
    // Removes every entry of that type.
    void RemoveBoost(Boosts::BoostType type);
    // An entry was changed in place (a longer end time): the record is written again.
    void BoostChanged(const BoostInfo* boost);

    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;

private:
    std::vector<std::shared_ptr<BoostInfo>> _boosts;
};

}  // namespace Brisko::Game::Logic::Boosts
