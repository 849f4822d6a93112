#pragma once
// The HTTP client's limits (timeouts, reply size) and its certificate authorities.

#include "engine/json/FieldTable.h"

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

    // The limits as a settings file gives them (each positive; the certificate authorities are the build's).
    static constexpr auto JsonFields() {
        using H = HttpSettings;
        return JsonTable(
            JsonField("connectTimeoutSeconds", &H::connectTimeoutSeconds)
                .Expect("a positive number of seconds")
                .Rule(&Positive, "must be a positive number of seconds"),
            JsonField("totalTimeoutSeconds", &H::totalTimeoutSeconds)
                .Expect("a positive number of seconds")
                .Rule(&Positive, "must be a positive number of seconds"),
            JsonField("maxReplyBytes", &H::maxReplyBytes).AtLeast(1).Expect("a positive whole number"));
    }

private:
    static bool Positive(const double& seconds) { return seconds > 0; }
};

}  // namespace Engine
