/*
 * Keeps four totals as decimal text and turns them into numbers on each read. Three setters go
 * through StoreIfChanged, which spares the record a dirty mark when nothing changed; play time is
 * stored as ticks and marks it on each set. The two session values stay out of WriteJson and
 * ReadJson.
 */
#include "core/StatisticData.h"

#include "core/JsonFields.h"
#include "core/LenientInteger.h"

namespace Brisko::Game::Logic::Statistics {

// Compares text, not numbers: setting 0 over an empty field stores "0" and marks the record dirty,
// though both read as 0.
void StatisticData::StoreIfChanged(std::string& field, std::string text) {
    if (field != text) {
        field = std::move(text);
        MarkDirty();
    }
}

uint64_t StatisticData::TotalTaps() const {
    return Utils::ParseLenientInteger<uint64_t>(_totalTaps).value_or(0);
}

void StatisticData::SetTotalTaps(uint64_t value) {
    StoreIfChanged(_totalTaps, std::to_string(value));
}

int64_t StatisticData::ReinvestsCount() const {
    return Utils::ParseLenientInteger<int64_t>(_reivestsCount).value_or(0);
}

void StatisticData::SetReinvestsCount(int64_t value) {
    StoreIfChanged(_reivestsCount, std::to_string(value));
}

uint64_t StatisticData::DroppedPackages() const {
    return Utils::ParseLenientInteger<uint64_t>(_droppedPackages).value_or(0);
}

void StatisticData::SetDroppedPackages(uint64_t value) {
    StoreIfChanged(_droppedPackages, std::to_string(value));
}

Engine::TimeSpan StatisticData::TotalPlayTime() const {
    return Engine::TimeSpan(Utils::ParseLenientInteger<int64_t>(_totalPlayTimeTicks).value_or(0));
}

void StatisticData::SetTotalPlayTime(Engine::TimeSpan value) {
    _totalPlayTimeTicks = std::to_string(value.Ticks());
    MarkDirty();
}

// The keys, odd spelling included, must stay the same as in ReadJson and in existing saves, or a
// saved total is not found at load.
void StatisticData::WriteJson(Storage::Json& json) const {
    json["_totalTaps"] = _totalTaps;
    json["_reivestsCount"] = _reivestsCount;
    json["_droppedPackages"] = _droppedPackages;
    json["_totalPlayTimeTicks"] = _totalPlayTimeTicks;
}

void StatisticData::ReadJson(const Storage::Json& json) {
    Storage::JsonFields::Read(json, "_totalTaps", _totalTaps);
    Storage::JsonFields::Read(json, "_reivestsCount", _reivestsCount);
    Storage::JsonFields::Read(json, "_droppedPackages", _droppedPackages);
    Storage::JsonFields::Read(json, "_totalPlayTimeTicks", _totalPlayTimeTicks);
}

}  // namespace Brisko::Game::Logic::Statistics
