/*
 * Maps networks to names and back; parsing compares against the names the switch returns, so a new
 * network needs both a case there and a place in the parser's list.
 */
#include "zorveksdk/provider/Network.h"

namespace zorveksdk::provider {

std::string_view NetworkName(Network network) {
    switch (network) {
        case Network::LocalNet:
            return "LocalNet";
        case Network::MainNet:
            return "MainNet";
        case Network::TestNet:
            return "TestNet";
        case Network::DevNet:
            return "DevNet";
    }
    // Reached by a number cast to Network that matches no enumerator.
    return "Unknown";
}

std::optional<Network> ParseNetwork(std::string_view name) {
    for (Network network : {Network::LocalNet, Network::MainNet, Network::TestNet, Network::DevNet}) {
        if (NetworkName(network) == name) {
            return network;
        }
    }
    return std::nullopt;
}

}  // namespace zorveksdk::provider
