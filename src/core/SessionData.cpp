/*
 * Converts the session time between a date-time and the record's text on each call, so no parsed
 * copy can go stale.
 */
#include "core/SessionData.h"

#include "core/DateTimeText.h"

namespace Brisko::Game::Logic::Core {

Engine::DateTime SessionData::SessionDateTime() const {
    return Utils::DateTimeText::Parse(_sessionDateTime);
}

void SessionData::SetSessionDateTime(const Engine::DateTime& value) {
    _sessionDateTime = Utils::DateTimeText::Format(value);
    MarkDirty();
}

}  // namespace Brisko::Game::Logic::Core
