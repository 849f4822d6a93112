#include "zorveksdk/core/SecretBytes.h"

#include "zorveksdk/core/Sodium.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace zorveksdk::core {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

SecretBytes::SecretBytes(std::size_t size) : _size(size) {
    if (size > 0) {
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
        SecretBytes copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        Release();
        _data = other._data;
        _size = other._size;
        other._data = nullptr;
        other._size = 0;
    }
    return *this;
}

SecretBytes::~SecretBytes() { Release(); }

void SecretBytes::Release() noexcept {
    if (_data != nullptr) {
        sodium_memzero(_data, _size);
        delete[] _data;
    }
    _data = nullptr;
    _size = 0;
}

SecretBytes SecretBytes::FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("Hexadecimal text has an odd number of digits");
    }
    SecretBytes bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.Size(); ++i) {
        int high = HexValue(hex[2 * i]);
        int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            throw std::invalid_argument("Hexadecimal text contains a character that is not a hexadecimal digit");
        }
        bytes._data[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return bytes;
}

SecretBytes SecretBytes::Prefix(std::size_t count) const { return SecretBytes(View().first(std::min(count, _size))); }

bool SecretBytes::Equals(const SecretBytes& other) const { return Equals(other.View()); }

bool SecretBytes::Equals(std::span<const std::uint8_t> other) const {
    if (other.size() != _size) {
        return false;
    }
    if (_size == 0) {
        return true;
    }
    Sodium::EnsureInitialized();
    return sodium_memcmp(_data, other.data(), _size) == 0;
}

}  // namespace zorveksdk::core
