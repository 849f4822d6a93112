/*
 * The digits are written straight into a second SecretBytes, sized at two per byte, without
 * passing through an ordinary string.
 */
#include "online/SecretText.h"

#include "engine/base/Hex.h"

namespace Brisko::Game::Logic::Online {

zorveksdk::core::SecretBytes HexDigits(const zorveksdk::core::SecretBytes& bytes) {
    zorveksdk::core::SecretBytes digits(bytes.Size() * 2);
    Engine::Hex::EncodeTo(bytes.View(), std::span(reinterpret_cast<char*>(digits.Data()), digits.Size()));
    return digits;
}

}  // namespace Brisko::Game::Logic::Online
