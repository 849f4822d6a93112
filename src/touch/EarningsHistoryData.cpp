/*
 * Gathers earned coins into an open minute, rolls full minutes into an open hour and keeps the
 * closed samples of both in two bounded lists. AddEarned fills only the open minute, and
 * AddPlaySecond is the clock that closes samples, so the open hour lags behind by the minute in
 * progress. On loading, Amount flags bad values and CheckRead decides whether the record survives.
 */
#include "touch/EarningsHistoryData.h"

#include "engine/json/JsonReader.h"

namespace Brisko::Game::Logic::Statistics {

void EarningsHistoryData::AddEarned(Engine::Decimal amount) {
    if (amount > Engine::Decimal()) {
        _openMinute += amount;
    }
}

// The increment counts the current second, so 59 calls return false and the 60th closes the
// minute.
bool EarningsHistoryData::AddPlaySecond() {
    if (++_openMinuteSeconds < SecondsPerMinute) {
        return false;
    }
    Push(_minutes, MinutesKept, _openMinute);
    // The minute must reach the hour before the next line clears it.
    _openHour += _openMinute;
    _openMinute = Engine::Decimal();
    _openMinuteSeconds = 0;
    if (++_openHourMinutes == MinutesPerHour) {
        Push(_hours, HoursKept, _openHour);
        _openHour = Engine::Decimal();
        _openHourMinutes = 0;
    }
    MarkDirty();
    return true;
}

void EarningsHistoryData::KeepOpenSamples() {
    // Minutes already inside the open hour need no test, because closing them marked the record
    // dirty.
    if (_openMinuteSeconds != 0 || _openMinute != Engine::Decimal()) {
        MarkDirty();
    }
}

void EarningsHistoryData::Reset() {
    _minutes.clear();
    _hours.clear();
    _openMinute = Engine::Decimal();
    _openMinuteSeconds = 0;
    _openHour = Engine::Decimal();
    _openHourMinutes = 0;
    MarkDirty();
}

void EarningsHistoryData::Push(std::vector<Engine::Decimal>& ring, size_t kept, Engine::Decimal sample) {
    ring.push_back(sample);
    if (ring.size() > kept) {
        // With 60 kept and 61 present, the range from begin to end - 60 is the single oldest
        // sample.
        ring.erase(ring.begin(), ring.end() - static_cast<std::ptrdiff_t>(kept));
    }
}

std::vector<std::string> EarningsHistoryData::Texts(const std::vector<Engine::Decimal>& amounts) {
    std::vector<std::string> texts;
    texts.reserve(amounts.size());
    for (const Engine::Decimal& amount : amounts) {
        texts.push_back(amount.ToString());
    }
    return texts;
}

Engine::Decimal EarningsHistoryData::Amount(const std::string& text) {
    const std::optional<Engine::Decimal> amount = Engine::Decimal::TryParse(text);
    if (!amount || *amount < Engine::Decimal()) {
        // Reading goes on with a zero in place; the flag makes CheckRead drop the record.
        _damaged = true;
        return Engine::Decimal();
    }
    return *amount;
}

std::vector<Engine::Decimal> EarningsHistoryData::Amounts(const std::vector<std::string>& texts) {
    std::vector<Engine::Decimal> amounts;
    amounts.reserve(texts.size());
    for (const std::string& text : texts) {
        amounts.push_back(Amount(text));
    }
    return amounts;
}

void EarningsHistoryData::CheckRead(EarningsHistoryData& data, const Engine::JsonScope& at) {
    // The store reads each record with a reader of its own, so any problem counted is this record's.
    const bool damaged = std::exchange(data._damaged, false) || at.Reader().ErrorCount() != 0 ||
                         data._minutes.size() > MinutesKept || data._hours.size() > HoursKept;
    if (damaged) {
        at.Error("the earnings history cannot be read; the chart starts again empty");
        data.Reset();
    }
}

}  // namespace Brisko::Game::Logic::Statistics
