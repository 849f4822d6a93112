/*
 * Loads or creates the key that protects secret preferences, and seals and opens values with it.
 * LoadOrCreate reads the key file, checks its permissions and owner, and has the wrapper turn the
 * stored bytes into the key; with no file it generates a key and stores the wrapped form. The key
 * then sits in sodium memory, where Seal and Open use it. Temporary copies in ordinary vectors are
 * wiped once they have served.
 */
#include "engine/prefs/DeviceKey.h"

#include "engine/base/Log.h"
#include "engine/device/PrivateFile.h"
#include "engine/device/SecureRandom.h"

#include <sodium.h>

#include <cassert>
#include <cstring>
#include <new>

namespace Engine {

namespace {

constexpr size_t NonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// A wrapped key (a phone keystore's blob) is small; anything bigger is not ours.
constexpr size_t MaxStoredBytes = 4096;

// Zeroes before clearing, since clear() alone leaves the bytes in the buffer.
void Wipe(std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) {
        sodium_memzero(bytes.data(), bytes.size());
    }
    bytes.clear();
}

std::string OctalMode(unsigned mode) {
    return fmt::format("{:04o}", mode);
}

// Logs the reason and returns the null that LoadOrCreate passes on, so each refusal is a single
// return statement.
std::unique_ptr<DeviceKey> Unusable(std::string_view reason) {
    Log::ErrorFormat("PreferenceStore: {0}; secrets are unavailable", reason);
    return nullptr;
}

void ReportWhere(const std::filesystem::path& file, const IKeyWrapper& wrapper,
                 const std::vector<uint8_t>& stored) {
    Log::DebugFormat("PreferenceStore: the sealing key is kept in {0} ({1})", wrapper.Describe(stored),
                     file.string());
}

// Moves a key into the wrapper's keeping. The file is replaced only once the new form is stored, so a
// process killed on the way still finds the old file and the same key.
void Rewrap(const std::filesystem::path& file, IKeyWrapper& wrapper, const std::vector<uint8_t>& key,
            std::vector<uint8_t>& stored) {
    std::vector<uint8_t> rewrapped = wrapper.Wrap(key);
    // The wrapper gave back the same form, so there is nothing to move and the file is left alone.
    if (rewrapped == stored) {
        Wipe(rewrapped);
        return;
    }
    std::string error;
    if (PrivateFile::Replace(file, rewrapped, error) != PrivateFile::Result::Ok) {
        Log::WarningFormat(
            "PreferenceStore: the device key could not move into {0}: {1}; the key file keeps it",
            wrapper.Describe(rewrapped), error);
        // stored keeps the old form here, so the caller goes on to report where the key really is.
        // The key itself stays usable.
        Wipe(rewrapped);
        return;
    }
    Log::DebugFormat("PreferenceStore: the device key moved from the key file into {0}",
                     wrapper.Describe(rewrapped));
    Wipe(stored);
    stored = std::move(rewrapped);
}

}  // namespace

DeviceKey::DeviceKey() {
    // libsodium has to be initialised before sodium_malloc is used.
    SecureRandom::EnsureInitialized();
    _key = static_cast<uint8_t*>(sodium_malloc(KeyBytes));
    if (_key == nullptr) {
        throw std::bad_alloc();
    }
}

DeviceKey::~DeviceKey() {
    sodium_free(_key);
}

std::unique_ptr<DeviceKey> DeviceKey::FromBytes(const std::vector<uint8_t>& key) {
    assert(key.size() == KeyBytes && "DeviceKey::FromBytes: the key must be 32 bytes");
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<DeviceKey> deviceKey(new DeviceKey());
    std::memcpy(deviceKey->_key, key.data(), KeyBytes);
    return deviceKey;
}

std::unique_ptr<DeviceKey> DeviceKey::LoadOrCreate(const std::filesystem::path& file, IKeyWrapper& wrapper) {
    // Two tries: another process starting at the same moment may create the file between our two steps.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PrivateFile::Contents contents = PrivateFile::Read(file, MaxStoredBytes);
        if (contents.result == PrivateFile::Result::Ok) {
            // Any permission bit for group or others refuses the file: 0600 passes, while 0640
            // leaves 040 and is turned down.
            if ((contents.mode & 077) != 0) {
                Wipe(contents.bytes);
                return Unusable(fmt::format("device key file {} is open to other users (mode {})",
                                            file.string(), OctalMode(contents.mode)));
            }
            if (!contents.ownedByUser) {
                Wipe(contents.bytes);
                return Unusable(fmt::format("device key file {} belongs to another user", file.string()));
            }
            std::optional<std::vector<uint8_t>> key = wrapper.Unwrap(contents.bytes);
            // A wrapper may succeed and still return the wrong length, which FromBytes must not be
            // given.
            if (!key || key->size() != KeyBytes) {
                Wipe(contents.bytes);
                if (key) {
                    Wipe(*key);
                }
                return Unusable(fmt::format("device key file {} does not hold a usable key", file.string()));
            }
            // Updates contents.bytes when the move succeeds, so the report below describes the new
            // form.
            if (wrapper.WantsRewrap(contents.bytes)) {
                Rewrap(file, wrapper, *key, contents.bytes);
            }
            ReportWhere(file, wrapper, contents.bytes);
            Wipe(contents.bytes);
            std::unique_ptr<DeviceKey> deviceKey = FromBytes(*key);
            Wipe(*key);
            return deviceKey;
        }
        // Only a missing file leads to a new key. Creating one after another kind of read error
        // could cut off the secrets sealed under the existing key.
        if (contents.result != PrivateFile::Result::Missing) {
            return Unusable(contents.error);
        }

        std::unique_ptr<DeviceKey> deviceKey(new DeviceKey());
        crypto_aead_xchacha20poly1305_ietf_keygen(deviceKey->_key);
        // The wrapper takes a vector, so the key is briefly copied out of sodium memory and wiped
        // right after wrapping.
        std::vector<uint8_t> key(deviceKey->_key, deviceKey->_key + KeyBytes);
        std::vector<uint8_t> stored = wrapper.Wrap(key);
        Wipe(key);
        std::string error;
        PrivateFile::Result created = PrivateFile::CreateExclusive(file, stored, error);
        if (created == PrivateFile::Result::Ok) {
            // Must come before the wipe, because the wrapper describes the place from the stored
            // bytes.
            ReportWhere(file, wrapper, stored);
        }
        Wipe(stored);
        if (created == PrivateFile::Result::Ok) {
            return deviceKey;
        }
        // Any result other than Ok or Failed goes round again. The key made here is discarded, and
        // the next try reads the file that is there by then.
        if (created == PrivateFile::Result::Failed) {
            return Unusable(error);
        }
    }
    return Unusable(fmt::format("unable to read device key file {}", file.string()));
}

std::vector<uint8_t> DeviceKey::Seal(std::string_view name, std::string_view plain) const {
    // A 5-byte text takes 24 + 5 + 16 = 45 bytes.
    std::vector<uint8_t> sealed(NonceBytes + plain.size() + TagBytes);
    SecureRandom::Fill(std::span<uint8_t>(sealed.data(), NonceBytes));
    unsigned long long sealedLength = 0;
    // The name is authenticated but not stored, so Open needs the same name again. The nonce is
    // read from the front of the buffer, which is why it is filled in first.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + NonceBytes, &sealedLength, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), reinterpret_cast<const unsigned char*>(name.data()), name.size(), nullptr,
        sealed.data(), _key);
    sealed.resize(NonceBytes + static_cast<size_t>(sealedLength));
    return sealed;
}

std::optional<std::string> DeviceKey::Open(std::string_view name, const std::vector<uint8_t>& sealed) const {
    // Also keeps the subtraction below from wrapping. Exactly 40 bytes is valid and opens to an
    // empty string, which differs from nullopt.
    if (sealed.size() < NonceBytes + TagBytes) {
        return std::nullopt;
    }
    std::string plain(sealed.size() - NonceBytes - TagBytes, '\0');
    unsigned long long plainLength = 0;
    int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr, sealed.data() + NonceBytes,
        sealed.size() - NonceBytes, reinterpret_cast<const unsigned char*>(name.data()), name.size(),
        sealed.data(), _key);
    // The tag did not match. Nothing from the output buffer reaches the caller.
    if (rc != 0) {
        sodium_memzero(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(static_cast<size_t>(plainLength));
    return plain;
}

}  // namespace Engine
