#include "economy/BoostsData.h"

#include "core/JsonFields.h"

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
    entry["_boostType"] = static_cast<int32_t>(boost.BoostType());
    entry["_durationType"] = static_cast<int32_t>(boost.DurationType());
    entry["_durationHours"] = boost.DurationHours();
    entry["_endDateTime"] = boost.EndDateTimeText();
    entry["_hasStarted"] = boost.HasStarted();
}

std::shared_ptr<BoostInfo> BoostsData::ReadEntry(const Storage::Json& entry) {
    namespace Fields = Storage::JsonFields;
    Boosts::BoostType type = Boosts::BoostType::TapX2;
    Boosts::BoostDurationType durationType = Boosts::BoostDurationType::Forever;
    float hours = 0;
    std::string end;
    bool started = false;
    Fields::ReadEnum(entry, "_boostType", type);
    Fields::ReadEnum(entry, "_durationType", durationType);
    Fields::Read(entry, "_durationHours", hours);
    Fields::Read(entry, "_endDateTime", end);
    Fields::Read(entry, "_hasStarted", started);
    auto info = std::make_shared<BoostInfo>(type, durationType, hours);
    info->SetEndDateTimeText(std::move(end));
    info->SetHasStarted(started);
    return info;
}

// The list of an earlier version's text (read by ReadJson); ReadRows adds it to the rows.
void BoostsData::ReadJson(const Storage::Json& json) {
    namespace Fields = Storage::JsonFields;
    const Storage::Json* list = Fields::Member(json, "_boosts");
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        Fields::WrongKind("_boosts", "a list");
    }
    std::vector<std::shared_ptr<BoostInfo>> boosts;
    for (const Storage::Json& entry : *list) {
        if (!entry.is_object()) {
            Fields::WrongKind("_boosts", "a list of objects");
        }
        boosts.push_back(ReadEntry(entry));
    }
    _boosts = std::move(boosts);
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
