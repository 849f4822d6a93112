/*
 * Reads chain addresses and HTTP limits from JSON, checks them, and keeps one process-wide copy
 * for callers that pass no settings. A file goes through FromFile to FromJson, which fills a local
 * object and returns it only when every part has passed, so a failure leaves nothing half applied.
 * Problems with the content surface as std::invalid_argument naming the member at fault. Addresses
 * stored by FromJson and by Set pass the same URL check. The default is swapped and copied under
 * one mutex.
 */
#include "zorveksdk/provider/NetworkSettings.h"

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"
#include "zorveksdk/provider/HttpClient.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace zorveksdk::provider {

namespace {

using Helper::Json;

// A function-local static is built on first use, so it is ready even when another static's
// constructor asks for it.
std::mutex& DefaultMutex() {
    static std::mutex mutex;
    return mutex;
}

// Call only with DefaultMutex held, as the reference gives direct access to the shared object.
NetworkSettings& DefaultSettings() {
    static NetworkSettings settings;
    return settings;
}

// A missing member, a value that is not text and an empty text all give the same error; whether
// the URL is allowed is left to CheckUrl.
std::string ReadUrl(const Json& network, const char* member, const std::string& where) {
    auto found = network.find(member);
    if (found == network.end() || !found->is_string() || found->get<std::string>().empty()) {
        throw std::invalid_argument("Settings member " + where + "." + member + " must be a URL text");
    }
    return found->get<std::string>();
}

// A missing or null member gives the fallback, which is not itself checked. The maximum is
// inclusive.
double ReadPositive(const Json& http, const char* member, double fallback, double max) {
    auto found = http.find(member);
    if (found == http.end() || found->is_null()) {
        return fallback;
    }
    // Written as !(x > 0) so that a NaN, for which every comparison is false, would be refused
    // too.
    if (!found->is_number() || !(found->get<double>() > 0) || found->get<double>() > max) {
        throw std::invalid_argument(std::string("Settings member http.") + member +
                                    " must be a positive number");
    }
    return found->get<double>();
}

void CheckUrl(const std::string& url, const std::string& where) {
    if (!HttpClient::IsAllowedUrl(url)) {
        throw std::invalid_argument("Settings member " + where + " is \"" + url +
                                    "\": it must be an https URL, or http to a loopback host");
    }
}

}  // namespace

NetworkSettings NetworkSettings::FromJson(std::string_view text) {
    Json root;
    try {
        root = Helper::JsonSerializerWrapper::Parse(text);
    } catch (const Helper::JsonException& error) {
        // Converted so that callers, FromFile among them, have one exception type to catch for bad
        // settings.
        throw std::invalid_argument(std::string("Settings are not JSON: ") + error.what());
    }
    if (!root.is_object()) {
        throw std::invalid_argument("Settings must be a JSON object");
    }
    NetworkSettings settings;
    auto chain = root.find("chain");
    if (chain == root.end() || !chain->is_object()) {
        throw std::invalid_argument("Settings have no \"chain\" object");
    }
    auto networks = chain->find("networks");
    if (networks == chain->end() || !networks->is_object()) {
        throw std::invalid_argument("Settings have no \"chain.networks\" object");
    }
    for (const auto& [name, value] : networks->items()) {
        std::string where = "chain.networks." + name;
        auto network = ParseNetwork(name);
        // One unknown name rejects the whole text rather than being skipped, so a misspelt network
        // does not go unnoticed.
        if (!network) {
            throw std::invalid_argument("Settings name an unknown network: " + where);
        }
        if (!value.is_object()) {
            throw std::invalid_argument("Settings member " + where + " must be an object");
        }
        // The members are filled by position, so this order must match their declaration in
        // NetworkEndpoints.
        NetworkEndpoints endpoints{ReadUrl(value, "api", where), ReadUrl(value, "node", where),
                                   ReadUrl(value, "explorer", where)};
        CheckUrl(endpoints.Api, where + ".api");
        CheckUrl(endpoints.Node, where + ".node");
        CheckUrl(endpoints.Explorer, where + ".explorer");
        settings._networks[*network] = std::move(endpoints);
    }
    auto http = root.find("http");
    // Without this section the limits stay as NetworkSettings sets them up.
    if (http != root.end() && !http->is_null()) {
        if (!http->is_object()) {
            throw std::invalid_argument("Settings member http must be an object");
        }
        HttpOptions options;
        constexpr double Day = 86400;
        // Seconds may have a fraction: 2.5 becomes 2500 ms. A missing member gives the default of
        // 5000 ms as 5.0, which turns back into 5000.
        options.ConnectTimeout = std::chrono::milliseconds(static_cast<long long>(std::llround(
            ReadPositive(*http, "connectTimeoutSeconds", options.ConnectTimeout.count() / 1000.0, Day) *
            1000)));
        options.TotalTimeout = std::chrono::milliseconds(static_cast<long long>(std::llround(
            ReadPositive(*http, "totalTimeoutSeconds", options.TotalTimeout.count() / 1000.0, Day) * 1000)));
        // The cast drops a fraction, so 1500.9 gives 1500. The default of 4194304 passes through
        // double exactly, and the upper bound is 1073741824.
        options.MaxReplyBytes = static_cast<std::size_t>(ReadPositive(
            *http, "maxReplyBytes", static_cast<double>(options.MaxReplyBytes), 1024.0 * 1024 * 1024));
        settings._http = options;
    }
    return settings;
}

NetworkSettings NetworkSettings::FromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::invalid_argument("Cannot read settings file " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    try {
        // The path is put in front of the message, since FromJson sees only text and cannot name
        // the file.
        return FromJson(text.str());
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(path + ": " + error.what());
    }
}

// Replaces the whole default. Copies handed out earlier by Default keep their old values.
void NetworkSettings::SetDefault(NetworkSettings settings) {
    std::lock_guard lock(DefaultMutex());
    DefaultSettings() = std::move(settings);
}

NetworkSettings NetworkSettings::Default() {
    std::lock_guard lock(DefaultMutex());
    // The copy is made before the lock is released, so the caller never reads the object while
    // SetDefault is assigning it.
    return DefaultSettings();
}

std::optional<NetworkEndpoints> NetworkSettings::Find(Network network) const {
    auto found = _networks.find(network);
    if (found == _networks.end()) {
        return std::nullopt;
    }
    return found->second;
}

// All three checks come before the store, so a refused URL leaves any earlier entry for this
// network as it was; otherwise that entry is replaced.
void NetworkSettings::Set(Network network, NetworkEndpoints endpoints) {
    std::string where = std::string(NetworkName(network));
    CheckUrl(endpoints.Api, where + ".api");
    CheckUrl(endpoints.Node, where + ".node");
    CheckUrl(endpoints.Explorer, where + ".explorer");
    _networks[network] = std::move(endpoints);
}

}  // namespace zorveksdk::provider
