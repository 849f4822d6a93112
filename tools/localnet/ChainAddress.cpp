/*
 * Turns bech32 text into raw 32-byte keys and back, with the client library doing the encoding.
 * Text that fails to decode, has another prefix or holds another length gives an empty optional.
 */
#include "localnet/ChainAddress.h"

#include "zorveksdk/core/Address.h"
#include "zorveksdk/crypto/Bech32Engine.h"

#include <algorithm>

namespace Brisko::Localnet {

std::optional<PublicKey> ChainAddress::Decode(std::string_view bech32) {
    std::optional<std::string> hrp;
    std::optional<zorveksdk::Bytes> data;
    zorveksdk::crypto::Bech32Engine::Decode(bech32, hrp, data);
    // The client library accepts any prefix and length; the servers take only zrv keys.
    if (!hrp || *hrp != Hrp || !data || data->size() != PublicKey().size()) {
        return std::nullopt;
    }
    PublicKey key{};
    std::copy(data->begin(), data->end(), key.begin());
    return key;
}

// Decodes and encodes again, so an upper-case and a lower-case spelling of one key give the same
// text.
std::optional<std::string> ChainAddress::Canonical(std::string_view bech32) {
    auto key = Decode(bech32);
    if (!key) {
        return std::nullopt;
    }
    return FromPublicKey(*key);
}

std::string ChainAddress::FromPublicKey(const PublicKey& key) {
    return zorveksdk::core::Address::FromBytes(key).Bech32();
}

}  // namespace Brisko::Localnet
