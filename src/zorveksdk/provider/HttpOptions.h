#pragma once
// Limits of every HTTP exchange of a provider.

#include <chrono>
#include <cstddef>
#include <string>

namespace zorveksdk::provider {

struct HttpOptions {
    std::chrono::milliseconds ConnectTimeout{5000};
    // The whole exchange, connection included.
    std::chrono::milliseconds TotalTimeout{20000};
    // Longer replies end the call with an error instead of filling memory.
    std::size_t MaxReplyBytes = 4 * 1024 * 1024;
    // A PEM file of the authorities to trust instead of the system's; empty for the system's.
    std::string CaBundlePath;
};

}  // namespace zorveksdk::provider
