#include "online/PendingPurchase.h"

#include "core/AppPrefs.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "online/OnlineSettings.h"
#include "online/TokenPayment.h"

#include <nlohmann/json.hpp>

namespace Brisko::Game::Logic::Shop {

namespace {

constexpr const char* StageName(PendingPurchase::Stage stage) {
    return stage == PendingPurchase::Stage::Confirmed ? "confirmed" : "broadcast";
}

}  // namespace

std::string PendingPurchase::ToText() const {
    nlohmann::json json = {{"hash", hash}, {"item", itemKey}, {"stage", StageName(stage)}};
    return json.dump();
}

std::optional<PendingPurchase> PendingPurchase::FromText(std::string_view text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    auto hash = json.find("hash");
    auto item = json.find("item");
    auto stage = json.find("stage");
    if (hash == json.end() || !hash->is_string() || item == json.end() || !item->is_string() ||
        stage == json.end() || !stage->is_string()) {
        return std::nullopt;
    }
    PendingPurchase result;
    result.hash = hash->get<std::string>();
    result.itemKey = item->get<std::string>();
    const std::string stageText = stage->get<std::string>();
    if (stageText == StageName(Stage::Broadcast)) {
        result.stage = Stage::Broadcast;
    } else if (stageText == StageName(Stage::Confirmed)) {
        result.stage = Stage::Confirmed;
    } else {
        return std::nullopt;
    }
    if (!Engine::Hex::IsHex(result.hash, TokenPayment::HashLength) || result.itemKey.empty()) {
        return std::nullopt;
    }
    return result;
}

std::optional<PendingPurchase> PendingPurchase::Load(std::string_view prefKey) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    std::optional<std::string> text = store.GetString(prefKey);
    if (!text) {
        return std::nullopt;
    }
    std::optional<PendingPurchase> result = FromText(*text);
    if (!result) {
        Engine::Log::ErrorFormat("Unable to read the pending purchase {0}: {1}", prefKey, *text);
    }
    return result;
}

void PendingPurchase::Save(std::string_view prefKey) const {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    store.SetString(prefKey, ToText());
    store.Flush();
}

void PendingPurchase::Clear(bool flush, std::string_view prefKey) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    if (!store.HasKey(prefKey)) {
        return;
    }
    store.DeleteKey(prefKey);
    if (flush) {
        store.Flush();
    }
}

}  // namespace Brisko::Game::Logic::Shop
