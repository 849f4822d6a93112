/*
 * Remembers successful logins as keyed digests in one map shared by all threads. Remember stores
 * the digest of a pair with the digest of its stored hash and an expiry time; Knows needs both to
 * match, while Has looks at the pair alone. Digests are computed before the mutex is taken, so the
 * lock covers little more than the map access.
 */
#include "localnet/CredentialCache.h"

#include <sodium.h>

#include <cstring>

namespace Brisko::Localnet {

CredentialCache::CredentialCache(UnixClock clock) : _clock(std::move(clock)) {
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    randombytes_buf(_key.data(), _key.size());
}

size_t CredentialCache::DigestHash::operator()(const Digest& digest) const {
    // The digest is uniformly random already.
    size_t value = 0;
    std::memcpy(&value, digest.data(), sizeof value);
    return value;
}

// Without the length, ("ab", "c") and ("a", "bc") would both be hashed as "abc"; with it they
// start with 2 and 1.
CredentialCache::Digest CredentialCache::PairDigest(std::string_view email, std::string_view password) const {
    // Length first, so no two pairs run into one text.
    const std::uint64_t emailBytes = email.size();
    crypto_generichash_state state;
    crypto_generichash_init(&state, _key.data(), _key.size(), sizeof(Digest));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&emailBytes), sizeof emailBytes);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(email.data()), email.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                              password.size());
    Digest digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

CredentialCache::Digest CredentialCache::HashDigest(std::string_view storedHash) const {
    Digest digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(storedHash.data()), storedHash.size(),
                       _key.data(), _key.size());
    return digest;
}

// An entry stored at 1000 expires at 1300: it is found at 1299 and no longer at 1300. Expired
// entries stay in the map until Remember sweeps or replaces them.
const CredentialCache::Entry* CredentialCache::Find(const Digest& pair, std::int64_t now) const {
    auto it = _entries.find(pair);
    return it == _entries.end() || it->second.expires <= now ? nullptr : &it->second;
}

bool CredentialCache::Knows(std::string_view email, std::string_view password, std::string_view storedHash) {
    const Digest pair = PairDigest(email, password);
    const Digest hash = HashDigest(storedHash);
    std::lock_guard lock(_mutex);
    const Entry* entry = Find(pair, _clock());
    // The comparison takes the same time wherever the digests differ.
    return entry != nullptr && sodium_memcmp(entry->storedHash.data(), hash.data(), hash.size()) == 0;
}

bool CredentialCache::Has(std::string_view email, std::string_view password) {
    const Digest pair = PairDigest(email, password);
    std::lock_guard lock(_mutex);
    return Find(pair, _clock()) != nullptr;
}

void CredentialCache::Remember(std::string_view email, std::string_view password,
                               std::string_view storedHash) {
    const Digest pair = PairDigest(email, password);
    const Digest hash = HashDigest(storedHash);
    std::lock_guard lock(_mutex);
    const std::int64_t now = _clock();
    // The sweep walks the whole map, so it waits until the map is full.
    if (_entries.size() >= MaxEntries) {
        std::erase_if(_entries, [now](const auto& item) { return item.second.expires <= now; });
        if (_entries.size() >= MaxEntries) {
            // Only when that many players logged in within minutes: they each pay one check again.
            _entries.clear();
        }
    }
    // Remembering a known pair again replaces its hash digest and restarts its lifetime.
    _entries[pair] = Entry{hash, now + LifetimeSeconds};
}

}  // namespace Brisko::Localnet
