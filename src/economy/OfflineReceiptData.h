#pragma once
// What the waiting welcome-back bonus is made of, line by line, kept beside the bonus until it is claimed:
// the time bonus, each investment's earning while away, the boosts whose time ran out meanwhile and the
// limit on the hours counted. Its lines add up to the waiting amount.

#include "core/Data.h"
#include "engine/base/Decimal.h"
#include "engine/base/EnumNames.h"
#include "engine/json/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brisko::Game::Logic::WelcomeBack {

struct OfflineReceiptLine {
    // What the line pays for.
    enum class Kind : std::int32_t { TimeBonus = 0, Investment = 1, Earlier = 2 };

    Kind kind = Kind::TimeBonus;
    // The investment's key (Investment lines).
    std::string key;
    // Invariant text, as amounts are stored.
    std::string amount;

    Engine::Decimal Amount() const;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("kind", &OfflineReceiptLine::kind),
                                 Engine::JsonField("key", &OfflineReceiptLine::key),
                                 Engine::JsonField("amount", &OfflineReceiptLine::amount));
    }
};

constexpr auto EnumNamesOf(OfflineReceiptLine::Kind) {
    using K = OfflineReceiptLine::Kind;
    return Engine::MakeEnumNames<K>(
        "Kind", {{K::TimeBonus, "TimeBonus"}, {K::Investment, "Investment"}, {K::Earlier, "Earlier"}});
}

class OfflineReceiptData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "OfflineReceiptData";

    std::vector<OfflineReceiptLine> lines;
    // Names of the boost types (BoostType) that ran out while away.
    std::vector<std::string> endedBoosts;
    // The last absence, and the part of it investments earned for (less when the limit applied).
    std::int64_t awaySeconds = 0;
    std::int64_t countedSeconds = 0;

    // The sum of the lines.
    Engine::Decimal Total() const;
    // Adds `amount` to the line of this kind and key (a new line at the end when there is none).
    void Add(OfflineReceiptLine::Kind kind, const std::string& key, Engine::Decimal amount);
    void Clear();

    static constexpr auto JsonFields() {
        using R = OfflineReceiptData;
        return Engine::JsonTable(Engine::JsonField("_lines", &R::lines),
                                 Engine::JsonField("_endedBoosts", &R::endedBoosts),
                                 Engine::JsonField("_awaySeconds", &R::awaySeconds),
                                 Engine::JsonField("_countedSeconds", &R::countedSeconds));
    }

    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;
};

}  // namespace Brisko::Game::Logic::WelcomeBack
