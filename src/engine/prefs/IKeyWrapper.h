#pragma once
// Protects the device key at rest. The desktop keeps it in a 0600 file as it is; a phone wraps it with
// its hardware keystore so the file alone is useless.

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

class IKeyWrapper {
public:
    virtual ~IKeyWrapper() = default;
    // The key from the stored bytes; nullopt when they cannot be unwrapped (wrong keystore, damaged file).
    virtual std::optional<std::vector<uint8_t>> Unwrap(const std::vector<uint8_t>& stored) = 0;
    // The bytes to store for a freshly generated key.
    virtual std::vector<uint8_t> Wrap(const std::vector<uint8_t>& key) = 0;
};

}  // namespace Engine
