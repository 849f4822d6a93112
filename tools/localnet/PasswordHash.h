#pragma once
// Account passwords are kept only as libsodium argon2id hashes at OWASP's recommended cost (19 MiB,
// two passes, one lane); hashes stored at another cost are checked with theirs and can be renewed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Localnet {

class PasswordHash {
public:
    static constexpr size_t MaxPasswordBytes = 1024;
    static constexpr unsigned long long OpsLimit = 2;
    static constexpr size_t MemLimitBytes = 19 * 1024 * 1024;

    // The encoded hash, or nothing when hashing fails (out of memory) or the password is too long.
    static std::optional<std::string> Hash(std::string_view password);
    // Constant in the outcome: a wrong password and a malformed stored hash both give false.
    static bool Verify(std::string_view encodedHash, std::string_view password);
    // Spends the same work as a real check, so an unknown e-mail address answers no faster than a
    // wrong password.
    static void VerifyDummy(std::string_view password);
    // True for a stored hash made at another cost than today's.
    static bool NeedsRehash(std::string_view encodedHash);
    // How many hashes and checks this process has computed (for tests and the log).
    static std::uint64_t Computed();
};

}  // namespace Brisko::Localnet
