#include "economy/DropLootData.h"

#include "core/DateTimeText.h"
#include "core/JsonFields.h"

namespace Brisko::Game::Logic::DropLoot {

void DropLootData::SetGemsReceivedCount(int32_t value) {
    if (value != _gemsReceivedCount) {
        _gemsReceivedCount = value;
        MarkDirty();
    }
}

Engine::DateTime DropLootData::LastGemUpdateDateTime() const {
    return Utils::DateTimeText::Parse(_lastGemUpdateDateTime);
}

void DropLootData::SetLastGemUpdateDateTime(const Engine::DateTime& value) {
    _lastGemUpdateDateTime = Utils::DateTimeText::Format(value);
    MarkDirty();
}

void DropLootData::WriteJson(Storage::Json& json) const {
    json["_gemsReceivedCount"] = _gemsReceivedCount;
    json["_lastGemUpdateDateTime"] = _lastGemUpdateDateTime;
}

void DropLootData::ReadJson(const Storage::Json& json) {
    Storage::JsonFields::Read(json, "_gemsReceivedCount", _gemsReceivedCount);
    Storage::JsonFields::Read(json, "_lastGemUpdateDateTime", _lastGemUpdateDateTime);
}

}  // namespace Brisko::Game::Logic::DropLoot
