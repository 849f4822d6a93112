#pragma once
// Every boost the player holds, in the order they were granted. Each entry is a row of its own beside the
// record ("BoostsData/<id>"), so that a saving round writes only the entries that changed; saves of earlier
// versions, which hold the list in the record's text, move to rows at the next write.

#include "core/Data.h"
#include "core/EntryRows.h"
#include "economy/BoostInfo.h"

#include <memory>
#include <vector>

namespace Brisko::Game::Logic::Boosts {

class BoostsData : public Storage::Data, public Storage::KeepsRows {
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
    void ReadJson(const Storage::Json& json, Engine::JsonReader& reader) override;
    void WriteRows(Engine::PreferenceStore& store, std::string_view key) const override;
    void ReadRows(const Engine::PreferenceStore& store, std::string_view key) override;

    // The members of the record's text: earlier versions kept the list there.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("_boosts", &BoostsData::_boosts));
    }

private:
    static void WriteEntry(const BoostInfo& boost, Storage::Json& entry);
    static std::shared_ptr<BoostInfo> ReadEntry(const Storage::Json& entry);

    std::vector<std::shared_ptr<BoostInfo>> _boosts;
    Storage::EntryRows<BoostInfo> _rows;
};

}  // namespace Brisko::Game::Logic::Boosts
