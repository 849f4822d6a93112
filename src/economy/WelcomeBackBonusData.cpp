/*
 * Keeps the waiting amount as decimal text, with empty text standing for nothing waiting. The
 * getter parses that text on each call, and the JSON methods carry it unparsed.
 */
#include "economy/WelcomeBackBonusData.h"

#include "core/JsonFields.h"
#include "engine/base/Log.h"

namespace Brisko::Game::Logic::WelcomeBack {

Engine::Decimal WelcomeBackBonusData::TapCoinsEarning() const {
    if (_tapCoinsEarning.empty()) {
        return Engine::Decimal();
    }
    const std::optional<Engine::Decimal> amount = Engine::Decimal::TryParse(_tapCoinsEarning);
    // Unreadable and negative text both read as 0; the stored text itself stays until the next
    // set.
    if (!amount || *amount < Engine::Decimal()) {
        Engine::Log::ErrorFormat("Unable to read the waiting welcome-back bonus \"{0}\": none waits",
                                 _tapCoinsEarning);
        return Engine::Decimal();
    }
    return *amount;
}

void WelcomeBackBonusData::SetTapCoinsEarning(Engine::Decimal value) {
    // Zero and below become empty text, so clearing an already empty record does not mark it
    // dirty.
    std::string text = value > Engine::Decimal() ? value.ToString() : std::string();
    if (text != _tapCoinsEarning) {
        _tapCoinsEarning = std::move(text);
        MarkDirty();
    }
}

void WelcomeBackBonusData::WriteJson(Storage::Json& json) const {
    json["_tapCoinsEarning"] = _tapCoinsEarning;
}

void WelcomeBackBonusData::ReadJson(const Storage::Json& json) {
    Storage::JsonFields::Read(json, "_tapCoinsEarning", _tapCoinsEarning);
}

}  // namespace Brisko::Game::Logic::WelcomeBack
