#pragma once
// The per-install key that seals secret preferences (XChaCha20-Poly1305, the preference key's name bound
// as associated data). <dataDir>/device.key (owner-only) holds it in the form its key wrapper gives.

#include "engine/prefs/IKeyWrapper.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class DeviceKey {
public:
    static constexpr size_t KeyBytes = 32;

    // Loads the key file, creating it on first use, and moves the key into the wrapper's keeping when the
    // wrapper asks for it (logged: where the key is kept). Returns null (logged) when the file is unusable:
    // readable by others, not ours, damaged, or refused by the wrapper (a locked keyring). It is then never
    // replaced, so secrets sealed under it stay recoverable once the fault is fixed.
    static std::unique_ptr<DeviceKey> LoadOrCreate(const std::filesystem::path& file, IKeyWrapper& wrapper);
    // For tests and tools: a key from raw bytes (must be KeyBytes long).
    static std::unique_ptr<DeviceKey> FromBytes(const std::vector<uint8_t>& key);

    ~DeviceKey();
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;

    // nonce (24 bytes) || ciphertext || tag (16 bytes), with a fresh random nonce on every call.
    std::vector<uint8_t> Seal(std::string_view name, std::string_view plain) const;
    // The plain text, or nullopt when the sealed bytes were changed or sealed under another key or name.
    std::optional<std::string> Open(std::string_view name, const std::vector<uint8_t>& sealed) const;

private:
    DeviceKey();
    // Page-locked memory from sodium_malloc, so the key is never swapped out and is wiped on release.
    uint8_t* _key = nullptr;
};

}  // namespace Engine
