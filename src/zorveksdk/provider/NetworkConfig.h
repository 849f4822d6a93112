#pragma once
// The service addresses of one network, fixed at construction.

#include "zorveksdk/provider/HttpOptions.h"
#include "zorveksdk/provider/Network.h"
#include "zorveksdk/provider/NetworkSettings.h"

#include <string>

namespace zorveksdk::provider {

class NetworkConfig {
public:
    // From the process-wide settings (NetworkSettings::Default()).
    explicit NetworkConfig(provider::Network network);
    // LocalNet and values outside the enumeration throw std::out_of_range naming "network"; a network
    // the settings do not list throws std::invalid_argument.
    NetworkConfig(provider::Network network, const NetworkSettings& settings);

    provider::Network Network() const { return _network; }
    const std::string& APIUri() const { return _apiUri; }
    const std::string& NodeUri() const { return _nodeUri; }
    const std::string& ExplorerUri() const { return _explorerUri; }
    const HttpOptions& Http() const { return _http; }

private:
    provider::Network _network;
    std::string _apiUri;
    std::string _nodeUri;
    std::string _explorerUri;
    HttpOptions _http;
};

}  // namespace zorveksdk::provider
