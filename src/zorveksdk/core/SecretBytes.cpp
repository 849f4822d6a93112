/*
 * Owns a heap buffer for secret bytes and wipes it before giving it back. Each object has its own
 * buffer: copies allocate a new one, while moves hand over the pointer and leave the source empty.
 * The destructor and move assignment both free memory through Release, so no path skips the wipe.
 */
#include "zorveksdk/core/SecretBytes.h"

#include "zorveksdk/core/Sodium.h"
#include "zorveksdk/provider/Helper/Converter.h"

#include <sodium.h>

#include <algorithm>

namespace zorveksdk::core {

SecretBytes::SecretBytes(std::size_t size) : _size(size) {
    if (size > 0) {
        // The trailing parentheses zero the buffer.
        _data = new std::uint8_t[size]();
    }
}

SecretBytes::SecretBytes(std::span<const std::uint8_t> bytes) : SecretBytes(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), _data);
}

SecretBytes::SecretBytes(const SecretBytes& other) : SecretBytes(other.View()) {}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept : _data(other._data), _size(other._size) {
    other._data = nullptr;
    other._size = 0;
}

SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
    if (this != &other) {
        // The copy is made first, so a failed allocation leaves this object's bytes as they were.
        SecretBytes copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        // The old secret is wiped before its pointer is overwritten.
        Release();
        _data = other._data;
        _size = other._size;
        other._data = nullptr;
        other._size = 0;
    }
    return *this;
}

SecretBytes::~SecretBytes() {
    Release();
}

void SecretBytes::Release() noexcept {
    if (_data != nullptr) {
        // Unlike a plain memset, sodium_memzero is not dropped by the optimizer when the buffer is
        // freed right after.
        sodium_memzero(_data, _size);
        delete[] _data;
    }
    _data = nullptr;
    _size = 0;
}

SecretBytes SecretBytes::FromHex(std::string_view hex) {
    // Two digits make one byte, so 64 digits give a 32-byte buffer, which the converter fills
    // directly without an unwiped temporary here.
    SecretBytes bytes(hex.size() / 2);
    provider::Helper::Converter::FromHexString(hex, bytes.Span());
    return bytes;
}

SecretBytes SecretBytes::Prefix(std::size_t count) const {
    // A count beyond the size is cut down to it: asking 10 of 4 bytes returns all 4.
    return SecretBytes(View().first(std::min(count, _size)));
}

bool SecretBytes::Equals(const SecretBytes& other) const {
    return Equals(other.View());
}

bool SecretBytes::Equals(std::span<const std::uint8_t> other) const {
    if (other.size() != _size) {
        return false;
    }
    if (_size == 0) {
        return true;
    }
    Sodium::EnsureInitialized();
    // The comparison takes the same time wherever the bytes differ; memcmp could stop at the first
    // difference.
    return sodium_memcmp(_data, other.data(), _size) == 0;
}

}  // namespace zorveksdk::core
