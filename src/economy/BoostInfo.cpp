/*
 * Turns the end moment into its stored text and back at each call, so the text is the only copy.
 */
#include "economy/BoostInfo.h"

#include "core/DateTimeText.h"

namespace Brisko::Game::Logic::Boosts {

Engine::DateTime BoostInfo::EndDateTime() const {
    return Utils::DateTimeText::Parse(_endDateTime);
}

void BoostInfo::SetEndDateTime(const Engine::DateTime& value) {
    _endDateTime = Utils::DateTimeText::Format(value);
}

}  // namespace Brisko::Game::Logic::Boosts
