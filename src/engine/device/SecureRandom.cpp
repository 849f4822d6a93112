#include "engine/device/SecureRandom.h"

#include "engine/base/Log.h"

#include <sodium.h>

#include <mutex>

namespace Engine {

void SecureRandom::EnsureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A failed initialisation leaves randombytes on its portable fallback, which still reads the OS
        // source.
        if (sodium_init() < 0) {
            Log::Error("SecureRandom: unable to initialise libsodium");
        }
    });
}

void SecureRandom::Fill(std::span<uint8_t> bytes) {
    EnsureInitialized();
    if (!bytes.empty()) {
        randombytes_buf(bytes.data(), bytes.size());
    }
}

uint32_t SecureRandom::Uniform(uint32_t bound) {
    EnsureInitialized();
    if (bound == 0) {
        return 0;
    }
    return randombytes_uniform(bound);
}

}  // namespace Engine
