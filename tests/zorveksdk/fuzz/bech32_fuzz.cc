// libFuzzer target: bech32 decoding never crashes, and what decodes encodes back to the same text.
#include "zorveksdk/core/Address.h"
#include "zorveksdk/core/Exceptions/CannotCreateAddressException.h"
#include "zorveksdk/crypto/Bech32Engine.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using zorveksdk::Bytes;
using zorveksdk::crypto::Bech32Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string lower = text;
    // Bech32 also permits text written wholly in upper case, while the encoder writes lower case,
    // so the round trips are compared with a lowered copy.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }

    std::optional<std::string> hrp;
    std::optional<Bytes> data5;
    Bech32Engine::DecodeSquashed(text, hrp, data5);
    // An empty optional means the text was refused, which is a normal result for random input.
    if (data5) {
        if (!hrp || Bech32Engine::EncodeSquashed(*hrp, *data5) != lower) {
            std::abort();
        }
    }

    std::optional<Bytes> bytes;
    Bech32Engine::Decode(text, hrp, bytes);
    if (bytes) {
        // Decode is the stricter step, so bytes without 5-bit data from DecodeSquashed would be a
        // contradiction.
        if (!data5 || Bech32Engine::Encode(*hrp, *bytes) != lower) {
            std::abort();
        }
    }

    // Another exception type is not caught and ends the run as a failure.
    try {
        auto address = zorveksdk::core::Address::FromBech32(text);
        if (address.Bech32() != lower) {
            std::abort();
        }
    } catch (const zorveksdk::core::Exceptions::CannotCreateAddressException&) {
    }
    return 0;
}
