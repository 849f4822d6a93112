#pragma once
// The chain's service addresses per network and the HTTP limits, from the settings file.

#include "zorveksdk/provider/HttpOptions.h"
#include "zorveksdk/provider/Network.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorveksdk::provider {

// The base URLs of one network's services.
struct NetworkEndpoints {
    std::string Api;
    std::string Node;
    std::string Explorer;
};

// The chain's service addresses and HTTP limits, read from the shared settings file:
//   {"chain":{"networks":{"MainNet":{"api":…,"node":…,"explorer":…},…}},
//    "http":{"connectTimeoutSeconds":5,"totalTimeoutSeconds":20,"maxReplyBytes":4194304}}
// Other members of the file are ignored. Every URL must be https, or http to a loopback host.
class NetworkSettings {
public:
    // std::invalid_argument with a message naming the member at fault.
    static NetworkSettings FromJson(std::string_view text);
    static NetworkSettings FromFile(const std::string& path);

    // The process-wide table that NetworkConfig(Network) reads; empty until set.
    static void SetDefault(NetworkSettings settings);
    static NetworkSettings Default();

    std::optional<NetworkEndpoints> Find(Network network) const;
    // std::invalid_argument when a URL is not allowed.
    void Set(Network network, NetworkEndpoints endpoints);
    const std::map<Network, NetworkEndpoints>& Networks() const { return _networks; }

    const HttpOptions& Http() const { return _http; }
    void SetHttp(HttpOptions http) { _http = http; }

private:
    std::map<Network, NetworkEndpoints> _networks;
    HttpOptions _http;
};

}  // namespace zorveksdk::provider
