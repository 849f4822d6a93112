#pragma once
// Protects the device key at rest: the key file holds whatever Wrap returns. The plain form is the key
// itself behind owner-only permissions; the desktop keeps the key in its keyring and the file only names
// it; a phone wraps it with its hardware keystore. Either way a copied folder alone opens nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class IKeyWrapper {
public:
    virtual ~IKeyWrapper() = default;
    // The key from the stored bytes; nullopt (logged) when they cannot be unwrapped (wrong keystore,
    // damaged file, locked keyring).
    virtual std::optional<std::vector<uint8_t>> Unwrap(const std::vector<uint8_t>& stored) = 0;
    // The bytes to store for a key.
    virtual std::vector<uint8_t> Wrap(const std::vector<uint8_t>& key) = 0;
    // True when a key stored as `stored` should be wrapped anew (a plain key file found where a keyring is
    // at hand); the key file is then replaced by the new form.
    virtual bool WantsRewrap(const std::vector<uint8_t>& /*stored*/) { return false; }
    // Where a key stored as `stored` is kept, for the log.
    virtual std::string Describe(const std::vector<uint8_t>& /*stored*/) const { return "the key file"; }
};

}  // namespace Engine
