#pragma once
// Verified (e-mail, password) pairs, remembered for a few minutes so that a player's repeated requests
// cost microseconds instead of a password hash. A pair is kept only as a keyed BLAKE2b digest (the key is
// made at start and never leaves memory), beside a digest of the stored hash it was checked against, so
// a renewed hash is checked again. Wrong passwords are never remembered.

#include "localnet/UnixTime.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace Brisko::Localnet {

class CredentialCache {
public:
    static constexpr std::int64_t LifetimeSeconds = 300;
    static constexpr size_t MaxEntries = 100'000;

    explicit CredentialCache(UnixClock clock = UnixTimeSeconds);

    // The pair was verified against this stored hash within the lifetime.
    bool Knows(std::string_view email, std::string_view password, std::string_view storedHash);
    // The pair was verified against some stored hash within the lifetime (a hint; Knows decides).
    bool Has(std::string_view email, std::string_view password);
    void Remember(std::string_view email, std::string_view password, std::string_view storedHash);

private:
    using Digest = std::array<unsigned char, 32>;
    struct DigestHash {
        size_t operator()(const Digest& digest) const;
    };
    struct Entry {
        Digest storedHash;
        std::int64_t expires;
    };

    Digest PairDigest(std::string_view email, std::string_view password) const;
    Digest HashDigest(std::string_view storedHash) const;
    // The live entry of a pair, or nullptr; the caller holds the mutex.
    const Entry* Find(const Digest& pair, std::int64_t now) const;

    UnixClock _clock;
    std::array<unsigned char, 32> _key{};
    std::mutex _mutex;
    std::unordered_map<Digest, Entry, DigestHash> _entries;
};

}  // namespace Brisko::Localnet
