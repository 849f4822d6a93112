// libFuzzer target: hexadecimal decoding never crashes and is the inverse of encoding.
#include "zorveksdk/core/Address.h"
#include "zorveksdk/core/Exceptions/CannotCreateAddressException.h"
#include "zorveksdk/core/SecretBytes.h"
#include "zorveksdk/provider/Helper/Converter.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace zorveksdk::provider::Helper;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // ToHexString writes capitals, so input such as "0aff" has to come back as "0AFF".
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // Remembers the verdict of Converter, against which SecretBytes is measured further down.
    bool decoded = false;
    try {
        auto bytes = Converter::FromHexString(text);
        decoded = true;
        if (Converter::ToHexString(bytes) != upper || !Converter::IsHex(text)) {
            std::abort();
        }
        // StringExtensions writes lower case, so this round trip is compared as bytes and not as
        // text.
        if (StringExtensions::FromHex(StringExtensions::ToHex(bytes)) != bytes) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
        // IsHex must agree with the decoder in both directions: true for what it decodes, false
        // for what it refuses.
        if (Converter::IsHex(text)) {
            std::abort();
        }
    }
    try {
        auto secret = zorveksdk::core::SecretBytes::FromHex(text);
        // SecretBytes::FromHex has to accept exactly the texts Converter accepts, no more and no
        // fewer.
        if (!decoded) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
        if (decoded) {
            std::abort();
        }
    }
    // Here refusal is fine for any text, but it must come as this one exception type.
    try {
        auto address = zorveksdk::core::Address::From(text);
        (void)address.PublicKey();
    } catch (const zorveksdk::core::Exceptions::CannotCreateAddressException&) {
    }
    return 0;
}
