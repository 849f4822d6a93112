#pragma once

#include <chrono>
#include <cstdint>

namespace Brisko::Localnet {

inline std::int64_t UnixTimeSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Brisko::Localnet
