/*
 * Setters flag the drone loot record as changed, and the window's end is kept as text that is
 * parsed again on each read.
 */
#include "economy/DropLootData.h"

#include "core/DateTimeText.h"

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
    // Unlike the count setter, this marks the record even when the text stays the same.
    _lastGemUpdateDateTime = Utils::DateTimeText::Format(value);
    MarkDirty();
}

}  // namespace Brisko::Game::Logic::DropLoot
