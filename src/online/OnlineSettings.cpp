#include "online/OnlineSettings.h"

#include "engine/assets/Assets.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/net/HttpUrlPolicy.h"
#include "engine/runtime/Runtime.h"
#include "zorveksdk/core/Address.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Brisko::Game::Logic::Online {

namespace {

using Json = nlohmann::json;

struct SettingsHolder {
    std::optional<OnlineSettings> settings;
};

class Problems {
public:
    explicit Problems(std::vector<std::string>* list) : _list(list) {}
    void Add(const std::string& problem) {
        Engine::Log::ErrorFormat("{0}: {1}", OnlineSettings::DefaultFile, problem);
        if (_list != nullptr) {
            _list->push_back(problem);
        }
    }

private:
    std::vector<std::string>* _list;
};

const Json* Section(const Json& root, const char* name, Problems& problems, bool required) {
    auto found = root.find(name);
    if (found == root.end()) {
        if (required) {
            problems.Add(std::string("\"") + name + "\" is missing");
        }
        return nullptr;
    }
    if (!found->is_object()) {
        problems.Add(std::string("\"") + name + "\" must be an object");
        return nullptr;
    }
    return &*found;
}

// A text member; absent or of another type gives the empty text (the latter logged).
std::string Text(const Json& section, const std::string& where, const char* member, Problems& problems) {
    auto found = section.find(member);
    if (found == section.end() || found->is_null()) {
        problems.Add(where + "." + member + " is missing");
        return {};
    }
    if (!found->is_string()) {
        problems.Add(where + "." + member + " must be a text");
        return {};
    }
    return found->get<std::string>();
}

std::string Address(const Json& section, const std::string& where, const char* member, Problems& problems) {
    std::string text = Text(section, where, member, problems);
    if (!text.empty() && !OnlineSettings::IsZrvAddress(text)) {
        problems.Add(where + "." + member + " is not a zrv address");
        return {};
    }
    return text;
}

// Secrets are checked by shape only; their value never reaches the log.
std::string Key(const Json& section, const std::string& where, const char* member, size_t length,
                bool lowerOnly, Problems& problems) {
    std::string text = Text(section, where, member, problems);
    bool valid = lowerOnly ? Engine::Hex::IsLowerHex(text, length) : Engine::Hex::IsHex(text, length);
    if (!text.empty() && !valid) {
        problems.Add(where + "." + member + " must be " + std::to_string(length) +
                     (lowerOnly ? " lower-case" : "") + " hexadecimal characters");
        return {};
    }
    return text;
}

std::optional<double> Seconds(const Json& http, const char* member, Problems& problems) {
    auto found = http.find(member);
    if (found == http.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_number() || !std::isfinite(found->get<double>()) || found->get<double>() <= 0) {
        problems.Add(std::string("http.") + member + " must be a positive number of seconds");
        return std::nullopt;
    }
    return found->get<double>();
}

void ReadConfirmation(const Json& shop, ConfirmationPolicy& policy, Problems& problems) {
    auto found = shop.find("confirmation");
    if (found == shop.end() || found->is_null()) {
        return;
    }
    if (!found->is_object()) {
        problems.Add("shop.confirmation must be an object");
        return;
    }
    // Waits are positive, a back-off never shortens them, and a give-up of 0 asks for ever.
    struct Member {
        const char* name;
        double* value;
        double least;
        bool inclusive;
        const char* problem;
    };
    const Member members[] = {
        {"firstRetrySeconds", &policy.firstRetrySeconds, 0, false, "a positive number of seconds"},
        {"backOff", &policy.backOff, 1, true, "a number of at least 1"},
        {"maxRetrySeconds", &policy.maxRetrySeconds, 0, false, "a positive number of seconds"},
        {"giveUpSeconds", &policy.giveUpSeconds, 0, true, "a number of seconds, 0 or more"},
    };
    for (const Member& m : members) {
        auto member = found->find(m.name);
        if (member == found->end()) {
            continue;
        }
        const double value = member->is_number() ? member->get<double>() : -1;
        if (!member->is_number() || !std::isfinite(value) || value < m.least ||
            (!m.inclusive && value == m.least)) {
            problems.Add(std::string("shop.confirmation.") + m.name + " must be " + m.problem);
            continue;
        }
        *m.value = value;
    }
}

}  // namespace

zorveksdk::core::SecretBytes ShopSettings::AccountKey() const {
    if (!SendsOwnerShare()) {
        return {};
    }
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
    try {
        return zorveksdk::core::Address::FromBech32(text).PublicKey().size() ==
               zorveksdk::core::Address::PubKeyLength;
    } catch (const std::exception&) {
        return false;
    }
}

void OnlineSettings::SetGameServerBaseUrl(std::string url) {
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
    const bool endsInFolder =
        _gameServerBaseUrl.size() >= folder.size() &&
        _gameServerBaseUrl.compare(_gameServerBaseUrl.size() - folder.size(), folder.size(), folder) == 0;
    return _gameServerBaseUrl + (endsInFolder ? "" : std::string(folder)) + std::string(script);
}

OnlineSettings OnlineSettings::FromJson(std::string_view text, std::vector<std::string>* problemList) {
    Problems problems(problemList);
    OnlineSettings settings;
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.Add("the settings are not a JSON object");
        return settings;
    }

    if (const Json* gameServer = Section(root, "gameServer", problems, true)) {
        std::string url = Text(*gameServer, "gameServer", "baseUrl", problems);
        if (!url.empty()) {
            if (!Engine::HttpUrlPolicy::Check(url).refusal.empty()) {
                problems.Add("gameServer.baseUrl must be an https URL, or http to this machine");
            } else {
                settings.SetGameServerBaseUrl(url);
            }
        }
    }

    Engine::HttpSettings http;
    if (const Json* section = Section(root, "http", problems, false)) {
        if (auto seconds = Seconds(*section, "connectTimeoutSeconds", problems)) {
            http.connectTimeoutSeconds = *seconds;
        }
        if (auto seconds = Seconds(*section, "totalTimeoutSeconds", problems)) {
            http.totalTimeoutSeconds = *seconds;
        }
        if (auto found = section->find("maxReplyBytes"); found != section->end() && !found->is_null()) {
            if (found->is_number_unsigned() && found->get<uint64_t>() > 0) {
                http.maxReplyBytes = static_cast<size_t>(found->get<uint64_t>());
            } else {
                problems.Add("http.maxReplyBytes must be a positive whole number");
            }
        }
    }
    settings.SetHttp(http);

    try {
        settings._chain = zorveksdk::provider::NetworkSettings::FromJson(text);
    } catch (const std::exception& error) {
        problems.Add(error.what());
    }

    if (const Json* shop = Section(root, "shop", problems, true)) {
        settings._shop.toAddress = Address(*shop, "shop", "toAddress", problems);
        settings._shop.toAddressOwner = Address(*shop, "shop", "toAddressOwner", problems);
        ReadConfirmation(*shop, settings._shop.confirmation, problems);
        // Only a deployment whose game sends the owner's share itself configures the shop account's key.
        if (shop->contains("pkw1") || shop->contains("pkw2")) {
            settings._shop.pkw1 = Key(*shop, "shop", "pkw1", ShopKeyPart1Length, true, problems);
            settings._shop.pkw2 = Key(*shop, "shop", "pkw2", ShopKeyPart2Length, true, problems);
            if (!settings._shop.SendsOwnerShare()) {
                problems.Add("shop.pkw1 and shop.pkw2 must both be valid to send the owner's share");
                settings._shop.pkw1.clear();
                settings._shop.pkw2.clear();
            }
        }
    }
    if (const Json* buyer = Section(root, "buyer", problems, true)) {
        settings._buyer.toAddress = Address(*buyer, "buyer", "toAddress", problems);
        settings._buyer.toAddressOwner = Address(*buyer, "buyer", "toAddressOwner", problems);
    }
    if (const Json* account = Section(root, "testAccount", problems, true)) {
        settings._testAccount.email = Text(*account, "testAccount", "email", problems);
        settings._testAccount.address = Address(*account, "testAccount", "address", problems);
        settings._testAccount.privateKey =
            Key(*account, "testAccount", "privateKey", PrivateKeyLength, false, problems);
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
        SetCurrent(Load());
    }
    return *holder.settings;
}

void OnlineSettings::SetCurrent(OnlineSettings settings) {
    // The chain library's providers read their service addresses from its default table.
    zorveksdk::provider::NetworkSettings::SetDefault(settings.Chain());
    Engine::RuntimeLocal<SettingsHolder>().settings = std::move(settings);
}

}  // namespace Brisko::Game::Logic::Online
