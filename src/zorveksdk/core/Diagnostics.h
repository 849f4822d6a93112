#pragma once
// The library's diagnostic log: short texts that explain why an input was refused (bech32 decoding
// writes here). Nothing is written anywhere until the application installs a sink; the texts never
// contain secrets.

#include <functional>
#include <string_view>

namespace zorveksdk::core {

class Diagnostics {
public:
    using Sink = std::function<void(std::string_view)>;

    // Replaces the sink; an empty function turns the log off. Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void Write(std::string_view message);
};

}  // namespace zorveksdk::core
