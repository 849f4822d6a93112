#pragma once
// The daily gem counter of drone loot: drops received in the current window and when the window ends.

#include "core/Data.h"
#include "engine/base/DateTime.h"

#include <cstdint>
#include <string>

namespace Brisko::Game::Logic::DropLoot {

class DropLootData : public Storage::Record<DropLootData> {
public:
    static constexpr const char* StoreKey = "DropLootData";

    int32_t GemsReceivedCount() const { return _gemsReceivedCount; }
    // Marks the record dirty when the value changes.
    void SetGemsReceivedCount(int32_t value);
    // The minimum date-time when never set or when the stored text does not parse (logged).
    Engine::DateTime LastGemUpdateDateTime() const;
    void SetLastGemUpdateDateTime(const Engine::DateTime& value);

    static constexpr auto JsonFields() {
        return Engine::JsonTable(
            Engine::JsonField("_gemsReceivedCount", &DropLootData::_gemsReceivedCount),
            Engine::JsonField("_lastGemUpdateDateTime", &DropLootData::_lastGemUpdateDateTime));
    }

private:
    int32_t _gemsReceivedCount = 0;
    std::string _lastGemUpdateDateTime;
};

}  // namespace Brisko::Game::Logic::DropLoot
