#pragma once
// Secrets as text without leaving wiped memory: the hexadecimal digits of a private key for the store or the
// clipboard, and typed bytes read as text.

#include "zorveksdk/core/SecretBytes.h"

#include <string_view>

namespace Brisko::Game::Logic::Online {

// Two lower-case digits per byte.
zorveksdk::core::SecretBytes HexDigits(const zorveksdk::core::SecretBytes& bytes);
// The bytes as text; valid while `bytes` lives.
inline std::string_view AsText(const zorveksdk::core::SecretBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.Data()), bytes.Size()};
}

}  // namespace Brisko::Game::Logic::Online
