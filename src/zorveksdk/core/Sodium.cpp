#include "zorveksdk/core/Sodium.h"

#include <sodium.h>

#include <stdexcept>

namespace zorveksdk::core {

void Sodium::EnsureInitialized() {
    // sodium_init is thread-safe and returns 1 when it already ran.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

}  // namespace zorveksdk::core
