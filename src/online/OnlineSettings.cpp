/*
 * Turns the settings text into checked values and keeps one set of them per runtime. Current()
 * loads the file at its first use and passes the result to SetCurrent, which also hands the chain
 * addresses to the chain library. FromJson gathers problems instead of stopping at the first, so
 * one bad value does not cost the others. The setters and helpers below bring URLs, timeouts and
 * the split shop key into the form the online features rely on.
 */
#include "online/OnlineSettings.h"

#include "engine/assets/Assets.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/json/JsonReader.h"
#include "engine/runtime/Runtime.h"
#include "zorveksdk/core/Address.h"
#include "zorveksdk/provider/HttpClient.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Brisko::Game::Logic::Online {

namespace {

// The optional tells "not loaded yet" from "loaded but empty", so a missing file is not read again
// at each call of Current().
struct SettingsHolder {
    std::optional<OnlineSettings> settings;
};

constexpr Engine::JsonWording Wording{
    .isNot = "must be {expected}",
    .expectedFound = "must be {expected}",
    .outside = "must be {expected}",
    .separator = " ",
    .notJson = "the settings are not a JSON object",
    .notObject = "the settings are not a JSON object",
};

}  // namespace

namespace SettingsRules {

// Here and in the text rules below an empty value passes: it means "not configured", which is no
// error.
bool ZrvAddress(const std::string& text) {
    return text.empty() || OnlineSettings::IsZrvAddress(text);
}
bool ShopKeyPart1(const std::string& text) {
    return text.empty() || Engine::Hex::IsLowerHex(text, OnlineSettings::ShopKeyPart1Length);
}
bool ShopKeyPart2(const std::string& text) {
    return text.empty() || Engine::Hex::IsLowerHex(text, OnlineSettings::ShopKeyPart2Length);
}
bool PrivateKey(const std::string& text) {
    return text.empty() || Engine::Hex::IsHex(text, OnlineSettings::PrivateKeyLength);
}
// Checked without libcurl, which the game loads at its first request only; the request checks it again.
bool GameServerUrl(const std::string& url) {
    return url.empty() || zorveksdk::provider::HttpClient::IsAllowedUrl(url);
}
// The finite test also turns away infinity and NaN, not just 0 and negative numbers.
bool Positive(const double& value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace SettingsRules

zorveksdk::core::SecretBytes ShopSettings::AccountKey() const {
    if (!SendsOwnerShare()) {
        return {};
    }
    // The parts are joined before decoding because both have an odd number of digits, so neither
    // is whole bytes by itself: 35 + 29 = 64 digits, which give a 32-byte key. The joined digits
    // are held in SecretBytes too, not in a plain string.
    zorveksdk::core::SecretBytes digits(pkw1.size() + pkw2.size());
    std::copy(pkw1.begin(), pkw1.end(), digits.Data());
    std::copy(pkw2.begin(), pkw2.end(), digits.Data() + pkw1.size());
    zorveksdk::core::SecretBytes key(digits.Size() / 2);
    if (!Engine::Hex::DecodeTo(std::string_view(reinterpret_cast<const char*>(digits.Data()), digits.Size()),
                               key.Span())) {
        return {};
    }
    return key;
}

bool OnlineSettings::IsZrvAddress(std::string_view text) {
    if (text.substr(0, 4) != "zrv1") {
        return false;
    }
    // FromBech32 reports a malformed text by throwing; here that is just the answer "no". A text
    // that decodes must still hold a key of the full length.
    try {
        return zorveksdk::core::Address::FromBech32(text).PublicKey().size() ==
               zorveksdk::core::Address::PubKeyLength;
    } catch (const std::exception&) {
        return false;
    }
}

void OnlineSettings::SetGameServerBaseUrl(std::string url) {
    // ScriptUrl appends directly to this URL, so the closing slash is added here once. An empty
    // URL stays empty, since that is how "no server" is recognised.
    if (!url.empty() && url.back() != '/') {
        url.push_back('/');
    }
    _gameServerBaseUrl = std::move(url);
}

void OnlineSettings::SetHttp(Engine::HttpSettings http) {
    // A request must end some time; a limit switched off falls back to the default one.
    if (!(http.totalTimeoutSeconds > 0)) {
        http.totalTimeoutSeconds = Engine::HttpSettings{}.totalTimeoutSeconds;
    }
    // The negated comparison catches NaN as well as 0 and negative numbers, which "<= 0" would let
    // through.
    if (!(http.connectTimeoutSeconds > 0)) {
        http.connectTimeoutSeconds = Engine::HttpSettings{}.connectTimeoutSeconds;
    }
    _http = std::move(http);
}

std::string OnlineSettings::ScriptUrl(std::string_view script) const {
    if (_gameServerBaseUrl.empty()) {
        return {};
    }
    // The base URL may name the server's root or its connect/ folder itself.
    constexpr std::string_view folder = "connect/";
    // The size test must come first: with a base shorter than the folder name the subtraction
    // would wrap around. A base ending in "play/" gives "play/connect/versions.php", and one
    // ending in "play/connect/" gives the same.
    const bool endsInFolder =
        _gameServerBaseUrl.size() >= folder.size() &&
        _gameServerBaseUrl.compare(_gameServerBaseUrl.size() - folder.size(), folder.size(), folder) == 0;
    return _gameServerBaseUrl + (endsInFolder ? "" : std::string(folder)) + std::string(script);
}

// The two hooks are registered before Read is called, as they add the checks that span several
// values. A text that is not a JSON object skips the reading and yields default settings, with the
// problem listed.
OnlineSettings OnlineSettings::FromJson(std::string_view text, std::vector<std::string>* problems) {
    Engine::JsonReader reader(std::string(DefaultFile), Wording);
    reader.After<OnlineSettings>([](OnlineSettings&, const Engine::Json& json, const Engine::JsonScope& at) {
        for (const char* section : {"gameServer", "shop", "buyer", "testAccount"}) {
            if (!json.contains(section)) {
                at.Error(std::string("\"") + section + "\" is missing");
            }
        }
    });
    // Only a deployment whose game sends the owner's share itself configures the shop account's key.
    reader.After<ShopSettings>([](ShopSettings& shop, const Engine::Json& json, const Engine::JsonScope& at) {
        // Neither part present is the normal case and no problem. One part alone is reported as
        // missing its partner, and then both are cleared below.
        if (!json.contains("pkw1") && !json.contains("pkw2")) {
            return;
        }
        for (const char* part : {"pkw1", "pkw2"}) {
            if (!json.contains(part)) {
                at.Error(part, "is missing");
            }
        }
        if (!shop.SendsOwnerShare()) {
            at.Error("pkw1", "and shop.pkw2 must both be valid to send the owner's share");
            // Both go, so no half of a key stays behind in the settings.
            shop.pkw1.clear();
            shop.pkw2.clear();
        }
    });
    OnlineSettings settings;
    if (std::optional<Engine::Json> root = reader.ParseObject(text)) {
        reader.Read(*root, settings);
        try {
            // The chain settings are parsed from the same text by their own reader, which can
            // throw. Catching that here keeps the values already read above.
            settings._chain = zorveksdk::provider::NetworkSettings::FromJson(text);
        } catch (const std::exception& error) {
            reader.Error("", error.what());
        }
    }
    if (problems != nullptr) {
        const std::string prefix = std::string(DefaultFile) + ": ";
        for (const std::string& error : reader.Errors()) {
            // The file name is cut off only where an error really starts with it; rfind with
            // position 0 tests just the beginning of the text.
            problems->push_back(error.substr(error.rfind(prefix, 0) == 0 ? prefix.size() : 0));
        }
    }
    return settings;
}

OnlineSettings OnlineSettings::Load() {
    std::optional<std::string> text = Engine::Assets::ReadText(DefaultFile);
    if (!text) {
        Engine::Log::ErrorFormat("{0}: the settings file cannot be read; the game runs offline", DefaultFile);
        return {};
    }
    return FromJson(*text);
}

const OnlineSettings& OnlineSettings::Current() {
    auto& holder = Engine::RuntimeLocal<SettingsHolder>();
    if (!holder.settings) {
        // Goes through SetCurrent rather than filling the holder directly, so a lazy load sets the
        // chain library's defaults as well.
        SetCurrent(Load());
    }
    return *holder.settings;
}

void OnlineSettings::SetCurrent(OnlineSettings settings) {
    // The chain library's providers read their service addresses from its default table.
    zorveksdk::provider::NetworkSettings::SetDefault(settings.Chain());
    // Must stay last, because the settings are moved from here and the chain part is read above.
    Engine::RuntimeLocal<SettingsHolder>().settings = std::move(settings);
}

}  // namespace Brisko::Game::Logic::Online
