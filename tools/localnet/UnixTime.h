#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Brisko::Localnet {

// The servers' "now" in seconds since the epoch; tests pass a clock of their own.
using UnixClock = std::function<std::int64_t()>;

inline std::int64_t UnixTimeSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Brisko::Localnet
