#pragma once
// The session clock: when the game was last running, to the second.

#include "core/Data.h"
#include "engine/base/DateTime.h"

#include <string>

namespace Brisko::Game::Logic::Core {

class SessionData : public Storage::Record<SessionData> {
public:
    static constexpr const char* StoreKey = "SessionData";

    // The minimum date-time when never set or when the stored text does not parse (logged).
    Engine::DateTime SessionDateTime() const;
    // Stored to the second (fractions are dropped); marks the record dirty.
    void SetSessionDateTime(const Engine::DateTime& value);

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("_sessionDateTime", &SessionData::_sessionDateTime));
    }

private:
    std::string _sessionDateTime;
};

}  // namespace Brisko::Game::Logic::Core
