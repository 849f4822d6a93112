#include "economy/BoostsData.h"

#include "engine/json/JsonReader.h"

#include <algorithm>

namespace Brisko::Game::Logic::Boosts {

void BoostsData::AddBoost(std::shared_ptr<BoostInfo> boost) {
    _rows.Added(boost.get());
    _boosts.push_back(std::move(boost));
    MarkDirty();
}

void BoostsData::RemoveBoost(const BoostInfo* boost) {
    auto it =
        std::find_if(_boosts.begin(), _boosts.end(), [boost](const auto& b) { return b.get() == boost; });
    if (it != _boosts.end()) {
        _rows.Removed(boost);
        _boosts.erase(it);
        MarkDirty();
    }
}

void BoostsData::BoostChanged(const BoostInfo* boost) {
    _rows.Changed(boost);
    MarkDirty();
}

void BoostsData::RemoveBoost(Boosts::BoostType type) {
    const auto removed = std::erase_if(_boosts, [this, type](const auto& b) {
        if (b->BoostType() != type) {
            return false;
        }
        _rows.Removed(b.get());
        return true;
    });
    if (removed > 0) {
        MarkDirty();
    }
}

// The entries live in rows; the text keeps an empty list, which earlier versions also read.
void BoostsData::WriteJson(Storage::Json& json) const {
    json["_boosts"] = Storage::Json::array();
}

void BoostsData::WriteRows(Engine::PreferenceStore& store, std::string_view key) const {
    _rows.Write(store, key, WriteEntry);
}

void BoostsData::WriteEntry(const BoostInfo& boost, Storage::Json& entry) {
    Engine::WriteMembers(boost, entry);
}

// One row: a member that cannot be read is logged and takes its default, the rest of the boost is kept.
std::shared_ptr<BoostInfo> BoostsData::ReadEntry(const Storage::Json& entry) {
    Engine::JsonReader reader(std::string("AppPrefs: ") + StoreKey + " row");
    reader.KeepUnknownEnumValues();
    auto info = std::make_shared<BoostInfo>();
    reader.Read(entry, *info);
    return info;
}

// The list of an earlier version's text; ReadRows adds it to the rows.
void BoostsData::ReadJson(const Storage::Json& json, Engine::JsonReader& reader) {
    reader.Read(json, *this);
}

void BoostsData::ReadRows(const Engine::PreferenceStore& store, std::string_view key) {
    std::vector<std::shared_ptr<BoostInfo>> inText = std::move(_boosts);
    _boosts = _rows.Read(store, key, ReadEntry);
    // Moved to rows by the next write, in the same commit as the text that no longer holds them.
    for (auto& boost : inText) {
        AddBoost(std::move(boost));
    }
    if (_rows.HasOrphans()) {
        MarkDirty();
    }
}

}  // namespace Brisko::Game::Logic::Boosts
