#include "economy/BoostsData.h"

#include "core/JsonFields.h"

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

void BoostsData::WriteJson(Storage::Json& json) const {
    Storage::Json list = Storage::Json::array();
    for (const auto& boost : _boosts) {
        Storage::Json entry;
        entry["_boostType"] = static_cast<int32_t>(boost->BoostType());
        entry["_durationType"] = static_cast<int32_t>(boost->DurationType());
        entry["_durationHours"] = boost->DurationHours();
        entry["_endDateTime"] = boost->EndDateTimeText();
        entry["_hasStarted"] = boost->HasStarted();
        list.push_back(std::move(entry));
    }
    json["_boosts"] = std::move(list);
}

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
        boosts.push_back(std::move(info));
    }
    _boosts = std::move(boosts);
}

}  // namespace Brisko::Game::Logic::Boosts
