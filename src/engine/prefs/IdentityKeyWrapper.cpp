/*
 * Passes key bytes through unchanged in both directions, so Unwrap has no failing input.
 */
#include "engine/prefs/IdentityKeyWrapper.h"

namespace Engine {

std::optional<std::vector<uint8_t>> IdentityKeyWrapper::Unwrap(const std::vector<uint8_t>& stored) {
    return stored;
}

std::vector<uint8_t> IdentityKeyWrapper::Wrap(const std::vector<uint8_t>& key) {
    return key;
}

}  // namespace Engine
