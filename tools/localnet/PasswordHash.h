#pragma once
// Account passwords are kept only as libsodium argon2id hashes (interactive limits).

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Localnet {

class PasswordHash {
public:
    static constexpr size_t MaxPasswordBytes = 1024;

    // The encoded hash, or nothing when hashing fails (out of memory) or the password is too long.
    static std::optional<std::string> Hash(std::string_view password);
    // Constant in the outcome: a wrong password and a malformed stored hash both give false.
    static bool Verify(std::string_view encodedHash, std::string_view password);
    // Spends the same work as a real check, so an unknown e-mail address answers no faster than a
    // wrong password.
    static void VerifyDummy(std::string_view password);
};

}  // namespace Brisko::Localnet
