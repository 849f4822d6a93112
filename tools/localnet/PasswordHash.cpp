#include "localnet/PasswordHash.h"

#include <sodium.h>

#include <atomic>
#include <mutex>
#include <semaphore>

namespace Brisko::Localnet {

namespace {

// Each hash or check takes its memory (19 MiB, 64 MiB for older hashes) for a few hundredths of a second;
// beyond a few at once a burst waits its turn instead of taking that much memory per thread.
constexpr std::ptrdiff_t Slots = 8;

std::counting_semaphore<Slots>& HashingSlots() {
    static std::counting_semaphore<Slots> slots(Slots);
    return slots;
}

std::atomic<std::uint64_t> computed{0};

class HashingSlot {
public:
    HashingSlot() {
        HashingSlots().acquire();
        ++computed;
    }
    ~HashingSlot() { HashingSlots().release(); }
    HashingSlot(const HashingSlot&) = delete;
    HashingSlot& operator=(const HashingSlot&) = delete;
};

bool EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::optional<std::string> PasswordHash::Hash(std::string_view password) {
    if (!EnsureSodium() || password.size() > MaxPasswordBytes) {
        return std::nullopt;
    }
    char out[crypto_pwhash_STRBYTES];
    HashingSlot slot;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), OpsLimit, MemLimitBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordHash::Verify(std::string_view encodedHash, std::string_view password) {
    if (!EnsureSodium() || password.size() > MaxPasswordBytes || encodedHash.empty() ||
        encodedHash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    // crypto_pwhash_str_verify wants a NUL-terminated text of at most STRBYTES.
    char stored[crypto_pwhash_STRBYTES] = {};
    encodedHash.copy(stored, encodedHash.size());
    HashingSlot slot;
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

bool PasswordHash::NeedsRehash(std::string_view encodedHash) {
    if (!EnsureSodium() || encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    char stored[crypto_pwhash_STRBYTES] = {};
    encodedHash.copy(stored, encodedHash.size());
    return crypto_pwhash_str_needs_rehash(stored, OpsLimit, MemLimitBytes) == 1;
}

std::uint64_t PasswordHash::Computed() {
    return computed;
}

void PasswordHash::VerifyDummy(std::string_view password) {
    static std::once_flag once;
    static std::string dummy;
    std::call_once(once, [] { dummy = Hash("brisko-localnet-dummy").value_or(std::string()); });
    (void)Verify(dummy, password);
}

}  // namespace Brisko::Localnet
