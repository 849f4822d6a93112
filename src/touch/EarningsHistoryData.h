#pragma once
// What the player earned over time, for the statistic popup's chart: coins per minute over the last hour of
// play and per hour over the last day of play. Samples follow play time (the game's clock, one second per
// second played), never the wall clock: a clock set back or forward moves nothing here, and time away adds
// no samples. The record is written when a sample closes (once a minute of play) and when the game quits or
// goes to the background, never every frame.

#include "core/Data.h"
#include "engine/base/Decimal.h"
#include "engine/json/FieldTable.h"

#include <string>
#include <vector>

namespace Brisko::Game::Logic::Statistics {

class EarningsHistoryData : public Storage::Record<EarningsHistoryData> {
public:
    static constexpr const char* StoreKey = "EarningsHistoryData";
    static constexpr int SecondsPerMinute = 60;
    static constexpr int MinutesPerHour = 60;
    // How many closed samples the ring keeps of each kind.
    static constexpr size_t MinutesKept = 60;
    static constexpr size_t HoursKept = 24;

    // Closed samples, oldest first.
    const std::vector<Engine::Decimal>& Minutes() const { return _minutes; }
    const std::vector<Engine::Decimal>& Hours() const { return _hours; }
    // The minute and the hour being filled.
    Engine::Decimal OpenMinute() const { return _openMinute; }
    int OpenMinuteSeconds() const { return _openMinuteSeconds; }
    Engine::Decimal OpenHour() const { return _openHour; }
    int OpenHourMinutes() const { return _openHourMinutes; }

    // Coins earned now, into the open minute (not written until the minute closes).
    void AddEarned(Engine::Decimal amount);
    // One second of play. A full minute closes into the ring (and a full hour into the hours); the record is
    // then dirty. True when a minute closed.
    bool AddPlaySecond();
    // Marks the record dirty when the open minute holds anything, so a quit keeps it.
    void KeepOpenSamples();
    // Empty ring, nothing open.
    void Reset();

    static constexpr auto JsonFields() {
        using D = EarningsHistoryData;
        return Engine::JsonTable(
                   Engine::JsonProperty<D>(
                       "_minutes", [](const D& d) { return Texts(d._minutes); },
                       [](D& d, std::vector<std::string>&& texts) { d._minutes = d.Amounts(texts); }),
                   Engine::JsonProperty<D>(
                       "_hours", [](const D& d) { return Texts(d._hours); },
                       [](D& d, std::vector<std::string>&& texts) { d._hours = d.Amounts(texts); }),
                   Engine::JsonProperty<D>(
                       "_openMinute", [](const D& d) { return d._openMinute.ToString(); },
                       [](D& d, std::string&& text) { d._openMinute = d.Amount(text); }),
                   Engine::JsonField("_openMinuteSeconds", &D::_openMinuteSeconds)
                       .Range(0, SecondsPerMinute - 1),
                   Engine::JsonProperty<D>(
                       "_openHour", [](const D& d) { return d._openHour.ToString(); },
                       [](D& d, std::string&& text) { d._openHour = d.Amount(text); }),
                   Engine::JsonField("_openHourMinutes", &D::_openHourMinutes).Range(0, MinutesPerHour - 1))
            .Check(&D::CheckRead);
    }

private:
    static std::vector<std::string> Texts(const std::vector<Engine::Decimal>& amounts);
    // A stored amount; one that is not a non-negative number marks the read as damaged.
    Engine::Decimal Amount(const std::string& text);
    std::vector<Engine::Decimal> Amounts(const std::vector<std::string>& texts);
    // Any problem in the stored ring (a bad member, a sample that is not an amount, too many samples)
    // resets the whole ring: half a history would draw a wrong chart.
    static void CheckRead(EarningsHistoryData& data, const Engine::JsonScope& at);
    static void Push(std::vector<Engine::Decimal>& ring, size_t kept, Engine::Decimal sample);

    std::vector<Engine::Decimal> _minutes;
    std::vector<Engine::Decimal> _hours;
    Engine::Decimal _openMinute;
    int _openMinuteSeconds = 0;
    Engine::Decimal _openHour;
    int _openHourMinutes = 0;
    bool _damaged = false;
};

}  // namespace Brisko::Game::Logic::Statistics
