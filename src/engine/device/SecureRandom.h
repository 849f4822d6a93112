#pragma once
// Cryptographically secure random numbers from the operating system (libsodium's randombytes).

#include <cstdint>
#include <span>

namespace Engine {

class SecureRandom {
public:
    // libsodium must be initialised once before any of its functions run; every engine user calls this first.
    // Safe to call from any thread, any number of times.
    static void EnsureInitialized();

    static void Fill(std::span<uint8_t> bytes);
    // A uniform value in [0, bound), without modulo bias; 0 when bound is 0.
    static uint32_t Uniform(uint32_t bound);
};

}  // namespace Engine
