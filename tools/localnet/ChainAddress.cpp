#include "localnet/ChainAddress.h"

#include <vector>

namespace Brisko::Localnet {

namespace {

// BIP-173 bech32 (checksum constant 1).
constexpr std::string_view Charset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr std::uint32_t Generator[5] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};

std::uint32_t PolyMod(const std::vector<std::uint8_t>& values) {
    std::uint32_t chk = 1;
    for (std::uint8_t v : values) {
        std::uint32_t top = chk >> 25;
        chk = ((chk & 0x1ffffff) << 5) ^ v;
        for (int i = 0; i < 5; ++i) {
            if ((top >> i) & 1) {
                chk ^= Generator[i];
            }
        }
    }
    return chk;
}

std::vector<std::uint8_t> HrpExpand(std::string_view hrp) {
    std::vector<std::uint8_t> out;
    for (char c : hrp) {
        out.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) >> 5));
    }
    out.push_back(0);
    for (char c : hrp) {
        out.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) & 31));
    }
    return out;
}

}  // namespace

std::optional<PublicKey> ChainAddress::Decode(std::string_view text) {
    // 3 prefix characters, the separator, 52 data characters and 6 checksum characters.
    constexpr size_t Length = 3 + 1 + 52 + 6;
    if (text.size() != Length) {
        return std::nullopt;
    }
    bool lower = false;
    bool upper = false;
    std::string folded;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') {
            lower = true;
        } else if (c >= 'A' && c <= 'Z') {
            upper = true;
            c = static_cast<char>(c - 'A' + 'a');
        } else if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126) {
            return std::nullopt;
        }
        folded.push_back(c);
    }
    if (lower && upper) {
        return std::nullopt;
    }
    if (folded.compare(0, Hrp.size(), Hrp) != 0 || folded[Hrp.size()] != '1') {
        return std::nullopt;
    }
    std::vector<std::uint8_t> values = HrpExpand(Hrp);
    std::vector<std::uint8_t> data;
    for (size_t i = Hrp.size() + 1; i < folded.size(); ++i) {
        size_t v = Charset.find(folded[i]);
        if (v == std::string_view::npos) {
            return std::nullopt;
        }
        values.push_back(static_cast<std::uint8_t>(v));
        data.push_back(static_cast<std::uint8_t>(v));
    }
    if (PolyMod(values) != 1) {
        return std::nullopt;
    }
    data.resize(data.size() - 6);
    // Regroup 5-bit values into bytes; the padding must be fewer than 5 zero bits.
    PublicKey key{};
    std::uint32_t acc = 0;
    int bits = 0;
    size_t out = 0;
    for (std::uint8_t v : data) {
        acc = (acc << 5) | v;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            if (out >= key.size()) {
                return std::nullopt;
            }
            key[out++] = static_cast<std::uint8_t>((acc >> bits) & 0xff);
        }
    }
    if (out != key.size() || bits >= 5 || (acc & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> ChainAddress::Canonical(std::string_view bech32) {
    auto key = Decode(bech32);
    if (!key) {
        return std::nullopt;
    }
    return FromPublicKey(*key);
}

std::string ChainAddress::FromPublicKey(const PublicKey& key) {
    std::vector<std::uint8_t> data;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::uint8_t byte : key) {
        acc = (acc << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            data.push_back(static_cast<std::uint8_t>((acc >> bits) & 31));
        }
    }
    if (bits > 0) {
        data.push_back(static_cast<std::uint8_t>((acc << (5 - bits)) & 31));
    }
    std::vector<std::uint8_t> values = HrpExpand(Hrp);
    values.insert(values.end(), data.begin(), data.end());
    values.insert(values.end(), 6, 0);
    std::uint32_t checksum = PolyMod(values) ^ 1;
    std::string out(Hrp);
    out.push_back('1');
    for (std::uint8_t v : data) {
        out.push_back(Charset[v]);
    }
    for (int i = 0; i < 6; ++i) {
        out.push_back(Charset[(checksum >> (5 * (5 - i))) & 31]);
    }
    return out;
}

}  // namespace Brisko::Localnet
