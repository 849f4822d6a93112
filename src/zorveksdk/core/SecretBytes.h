#pragma once
// Bytes of a secret (a private key, a seed, a chain code). The buffer has a fixed size, is wiped
// when the object dies or is assigned over, and compares in constant time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorveksdk::core {

class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(std::size_t size);
    explicit SecretBytes(std::span<const std::uint8_t> bytes);
    SecretBytes(const SecretBytes& other);
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(const SecretBytes& other);
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes();

    // Decodes hexadecimal text straight into wiped memory; std::invalid_argument for odd lengths or
    // characters that are not hexadecimal digits.
    static SecretBytes FromHex(std::string_view hex);

    std::uint8_t* Data() { return _data; }
    const std::uint8_t* Data() const { return _data; }
    std::size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }
    std::span<const std::uint8_t> View() const { return {_data, _size}; }
    std::span<std::uint8_t> Span() { return {_data, _size}; }
    // The first count bytes (or all when shorter) as a new secret.
    SecretBytes Prefix(std::size_t count) const;

    // Constant time for equal sizes; sizes are not secret.
    bool Equals(const SecretBytes& other) const;
    bool Equals(std::span<const std::uint8_t> other) const;
    bool operator==(const SecretBytes& other) const { return Equals(other); }

private:
    void Release() noexcept;

    std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
};

}  // namespace zorveksdk::core
