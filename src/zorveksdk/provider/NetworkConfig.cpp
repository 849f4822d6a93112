/*
 * Copies one network's addresses and the HTTP limits out of the settings, so later changes to the
 * settings do not reach a configuration already built.
 */
#include "zorveksdk/provider/NetworkConfig.h"

#include <stdexcept>

namespace zorveksdk::provider {

NetworkConfig::NetworkConfig(provider::Network network)
    : NetworkConfig(network, NetworkSettings::Default()) {}

NetworkConfig::NetworkConfig(provider::Network network, const NetworkSettings& settings) : _network(network) {
    // Runs before the lookup, so LocalNet is refused even when the settings list it.
    if (network != provider::Network::MainNet && network != provider::Network::TestNet &&
        network != provider::Network::DevNet) {
        throw std::out_of_range(
            "Specified argument was out of the range of valid values. (Parameter 'network')");
    }
    auto endpoints = settings.Find(network);
    // An accepted network may still be missing from the settings.
    if (!endpoints) {
        throw std::invalid_argument("The settings have no chain addresses for " +
                                    std::string(NetworkName(network)));
    }
    _apiUri = endpoints->Api;
    _nodeUri = endpoints->Node;
    _explorerUri = endpoints->Explorer;
    _http = settings.Http();
}

}  // namespace zorveksdk::provider
