#pragma once
// Play statistics. The four totals are persisted as plain decimal text; the session values live for one run.

#include "core/Data.h"
#include "engine/base/TimeSpan.h"

#include <cstdint>
#include <string>

namespace Brisko::Game::Logic::Statistics {

class StatisticData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "StatisticData";

    // Text that does not parse (also empty text) reads as 0. The setters of the three counters mark the
    // record dirty only when the text changes; TotalPlayTime always does.
    uint64_t TotalTaps() const;
    void SetTotalTaps(uint64_t value);
    int64_t ReinvestsCount() const;
    void SetReinvestsCount(int64_t value);
    uint64_t DroppedPackages() const;
    void SetDroppedPackages(uint64_t value);
    Engine::TimeSpan TotalPlayTime() const;
    void SetTotalPlayTime(Engine::TimeSpan value);

    Engine::TimeSpan CurrentSessionPlayTime() const { return _currentPlayTime; }
    void SetCurrentSessionPlayTime(Engine::TimeSpan value) { _currentPlayTime = value; }
    int64_t CurrentSessionTaps() const { return _currentGameSessionTaps; }
    void SetCurrentSessionTaps(int64_t value) { _currentGameSessionTaps = value; }

    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;

private:
    void StoreIfChanged(std::string& field, std::string text);

    std::string _totalTaps;
    std::string _reivestsCount;
    std::string _droppedPackages;
    std::string _totalPlayTimeTicks;
    Engine::TimeSpan _currentPlayTime;
    int64_t _currentGameSessionTaps = 0;
};

}  // namespace Brisko::Game::Logic::Statistics
