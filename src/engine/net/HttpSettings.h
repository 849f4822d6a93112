#pragma once
// The HTTP client's limits (timeouts, reply size) and its certificate authorities.

#include <cstddef>
#include <string>

namespace Engine {

struct HttpSettings {
    // A value of 0 or less leaves that limit to libcurl's default (connect) or off (total).
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 20;
    size_t maxReplyBytes = 4 << 20;
    // PEM file of the certificate authorities to trust instead of the system's; empty: the system store.
    std::string caBundlePath;
};

}  // namespace Engine
