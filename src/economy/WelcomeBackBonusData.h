#pragma once
// The welcome-back bonus offered and not yet claimed, kept until it is claimed (a restart keeps it too).

#include "core/Data.h"
#include "engine/base/Decimal.h"

#include <string>

namespace Brisko::Game::Logic::WelcomeBack {

class WelcomeBackBonusData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "WelcomeBackBonusData";

    // 0 when nothing waits, and for a stored text that is not an amount (logged).
    Engine::Decimal TapCoinsEarning() const;
    // Marks the record dirty when the amount changes.
    void SetTapCoinsEarning(Engine::Decimal value);

    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;

private:
    // Invariant text, as amounts are stored.
    std::string _tapCoinsEarning;
};

}  // namespace Brisko::Game::Logic::WelcomeBack
