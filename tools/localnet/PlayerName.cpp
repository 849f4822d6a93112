/*
 * Masks an e-mail address by keeping two characters before the @ and the domain, then filtering
 * the result.
 */
#include "localnet/PlayerName.h"

namespace Brisko::Localnet {

namespace {

constexpr size_t ShownCharacters = 2;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string PlayerName(std::string_view email) {
    const size_t at = email.find('@');
    // Without an @ the whole text counts as local and the domain stays empty.
    std::string_view local = email.substr(0, at);
    const std::string_view domain = at == std::string_view::npos ? std::string_view() : email.substr(at);
    size_t end = 0;
    for (size_t shown = 0; end < local.size() && shown < ShownCharacters; ++shown) {
        // Takes a lead byte with its continuation bytes, so "éa" counts as two characters but
        // three bytes.
        do {
            ++end;
        } while (end < local.size() && IsContinuationByte(local[end]));
    }
    std::string name;
    for (char c : std::string(local.substr(0, end)) + "***" + std::string(domain)) {
        auto u = static_cast<unsigned char>(c);
        if (c != ';' && c != ',' && u >= 32 && u != 127) {
            name.push_back(c);
        }
    }
    return name;
}

}  // namespace Brisko::Localnet
