#include "core/SessionData.h"

#include "core/DateTimeText.h"
#include "core/JsonFields.h"

namespace Brisko::Game::Logic::Core {

Engine::DateTime SessionData::SessionDateTime() const {
    return Utils::DateTimeText::Parse(_sessionDateTime);
}

void SessionData::SetSessionDateTime(const Engine::DateTime& value) {
    _sessionDateTime = Utils::DateTimeText::Format(value);
    MarkDirty();
}

void SessionData::WriteJson(Storage::Json& json) const {
    json["_sessionDateTime"] = _sessionDateTime;
}

void SessionData::ReadJson(const Storage::Json& json) {
    Storage::JsonFields::Read(json, "_sessionDateTime", _sessionDateTime);
}

}  // namespace Brisko::Game::Logic::Core
