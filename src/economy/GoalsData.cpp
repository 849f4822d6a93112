/*
 * Keeps the claimed goal ids as a plain list searched from the start, and saves and loads it
 * through the field table in the header.
 */
#include "economy/GoalsData.h"

#include "engine/json/JsonReader.h"

#include <algorithm>

namespace Brisko::Game::Logic::Goals {

bool GoalsData::IsClaimed(const std::string& id) const {
    return std::find(_claimed.begin(), _claimed.end(), id) != _claimed.end();
}

void GoalsData::SetClaimed(const std::string& id) {
    // A repeated id is not stored twice and does not mark the record dirty.
    if (!IsClaimed(id)) {
        _claimed.push_back(id);
        MarkDirty();
    }
}

void GoalsData::WriteJson(Storage::Json& json) const {
    json.update(Engine::ToJson(*this));
}

void GoalsData::ReadJson(const Storage::Json& json) {
    Engine::JsonReader reader(StoreKey);
    reader.Read(json, *this);
}

}  // namespace Brisko::Game::Logic::Goals
