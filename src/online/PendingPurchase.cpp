/*
 * Stores each unfinished purchase as a small JSON text in the preference store and reads it back
 * strictly. Save writes and flushes in one step, LoadShop collects what is left from an earlier
 * run, and Clear removes a record when its purchase is over. A text that fails a check in FromText
 * is logged by Load and treated as no record, so callers meet only complete ones.
 */
#include "online/PendingPurchase.h"

#include "core/AppPrefs.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "online/TokenPayment.h"

#include <nlohmann/json.hpp>

namespace Brisko::Game::Logic::Shop {

namespace {

// These words are the stored format: changing one makes records already saved with it unreadable.
constexpr const char* StageName(PendingPurchase::Stage stage) {
    switch (stage) {
        case PendingPurchase::Stage::Confirmed:
            return "confirmed";
        case PendingPurchase::Stage::Sharing:
            return "sharing";
        case PendingPurchase::Stage::Broadcast:
            break;
    }
    return "broadcast";
}

}  // namespace

// An empty item key gives "shopPendingPurchase.", the prefix LoadShop searches for.
std::string PendingPurchase::KeyOf(std::string_view itemKey) {
    return std::string(PrefKey) + "." + std::string(itemKey);
}

std::string PendingPurchase::ToText() const {
    nlohmann::json json = {{"hash", hash}, {"item", itemKey}, {"stage", StageName(stage)}};
    if (stage == Stage::Sharing) {
        json["shareNonce"] = shareNonce;
    }
    return json.dump();
}

std::optional<PendingPurchase> PendingPurchase::FromText(std::string_view text) {
    // Parsing runs with exceptions off: broken text gives a discarded value, which is not an
    // object and is refused by the next test.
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
    bool known = false;
    // Compares against StageName, the same function ToText writes with, so the two directions
    // cannot drift apart.
    for (Stage s : {Stage::Broadcast, Stage::Confirmed, Stage::Sharing}) {
        if (stageText == StageName(s)) {
            result.stage = s;
            known = true;
        }
    }
    if (!known || !Engine::Hex::IsHex(result.hash, TokenPayment::HashLength) || result.itemKey.empty()) {
        return std::nullopt;
    }
    if (result.stage == Stage::Sharing) {
        auto nonce = json.find("shareNonce");
        // In the sharing stage the nonce is required: falling back to 0 could build a different
        // transfer from the one already begun.
        if (nonce == json.end() || !nonce->is_number_integer() || nonce->get<std::int64_t>() < 0) {
            return std::nullopt;
        }
        result.shareNonce = nonce->get<std::int64_t>();
    }
    return result;
}

std::vector<PendingPurchase> PendingPurchase::LoadShop() {
    std::vector<PendingPurchase> records;
    const std::string prefix = KeyOf("");
    for (const std::string& key : Storage::AppPrefs::Store().Keys()) {
        // The dot in the prefix keeps out keys that merely begin with the same word. An unreadable
        // record is skipped and the rest still load.
        if (key == PrefKey || key.starts_with(prefix)) {
            if (std::optional<PendingPurchase> record = Load(key)) {
                records.push_back(std::move(*record));
            }
        }
    }
    return records;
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

void PendingPurchase::Clear(bool flush) const {
    // The older single record goes too once its purchase is over.
    if (std::optional<PendingPurchase> old = Load(PrefKey); old && old->itemKey == itemKey) {
        // Removed only when it names this item, as it may belong to another purchase. It is not
        // flushed here, so the call below can commit both removals together.
        Clear(PrefKey, false);
    }
    Clear(KeyOf(itemKey), flush);
}

void PendingPurchase::Clear(std::string_view prefKey, bool flush) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    if (store.HasKey(prefKey)) {
        store.DeleteKey(prefKey);
    }
    // Flushes even when the key was absent, so that a removal made before with flush = false is
    // still written.
    if (flush) {
        store.Flush();
    }
}

}  // namespace Brisko::Game::Logic::Shop
