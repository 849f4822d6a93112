#include "localnet/PasswordHash.h"

#include <sodium.h>

#include <mutex>
#include <semaphore>

namespace Brisko::Localnet {

namespace {

// Each hash or check takes 64 MiB for a tenth of a second; a burst of requests waits its turn
// instead of taking that much memory per server thread.
std::counting_semaphore<4>& HashingSlots() {
    static std::counting_semaphore<4> slots(4);
    return slots;
}

class HashingSlot {
public:
    HashingSlot() { HashingSlots().acquire(); }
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
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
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

void PasswordHash::VerifyDummy(std::string_view password) {
    static std::once_flag once;
    static std::string dummy;
    std::call_once(once, [] { dummy = Hash("brisko-localnet-dummy").value_or(std::string()); });
    (void)Verify(dummy, password);
}

}  // namespace Brisko::Localnet
