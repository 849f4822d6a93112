#pragma once
// The chain networks by name.

#include <optional>
#include <string_view>

namespace zorveksdk::provider {

enum class Network { LocalNet = 0, MainNet = 1, TestNet = 2, DevNet = 3 };

// "LocalNet", "MainNet", "TestNet", "DevNet".
std::string_view NetworkName(Network network);
// Exact names as above; none for any other text.
std::optional<Network> ParseNetwork(std::string_view name);

}  // namespace zorveksdk::provider
