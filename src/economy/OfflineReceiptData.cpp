/*
 * Stores receipt amounts as text and turns them into decimals only for arithmetic, marking the
 * record dirty after each change made through Add or Clear.
 */
#include "economy/OfflineReceiptData.h"

#include "engine/base/Log.h"
#include "engine/json/JsonReader.h"

#include <algorithm>

namespace Brisko::Game::Logic::WelcomeBack {

Engine::Decimal OfflineReceiptLine::Amount() const {
    const std::optional<Engine::Decimal> value = Engine::Decimal::TryParse(amount);
    // Unreadable text is logged and counts as zero, so Total can still sum the other lines.
    if (!value) {
        Engine::Log::ErrorFormat("Unable to read the welcome-back receipt's amount \"{0}\"", amount);
        return Engine::Decimal();
    }
    return *value;
}

Engine::Decimal OfflineReceiptData::Total() const {
    Engine::Decimal total;
    for (const OfflineReceiptLine& line : lines) {
        total += line.Amount();
    }
    return total;
}

// Kind and key together identify a line: adding 2 to a matching line of "1.5" makes it "3.5".
void OfflineReceiptData::Add(OfflineReceiptLine::Kind kind, const std::string& key, Engine::Decimal amount) {
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const OfflineReceiptLine& l) { return l.kind == kind && l.key == key; });
    if (line == lines.end()) {
        lines.push_back({kind, key, amount.ToString()});
    } else {
        line->amount = (line->Amount() + amount).ToString();
    }
    MarkDirty();
}

void OfflineReceiptData::Clear() {
    // The boosts and both durations go too, as they describe the same absence.
    lines.clear();
    endedBoosts.clear();
    awaySeconds = 0;
    countedSeconds = 0;
    MarkDirty();
}

void OfflineReceiptData::WriteJson(Storage::Json& json) const {
    json.update(Engine::ToJson(*this));
}

void OfflineReceiptData::ReadJson(const Storage::Json& json) {
    Engine::JsonReader reader(StoreKey);
    reader.Read(json, *this);
}

}  // namespace Brisko::Game::Logic::WelcomeBack
