// The chain library's hot paths beside their peers, measured in the same run: bech32 against a plain
// table-driven reference written below, key-to-address against raw libsodium plus that reference, and
// signing and verifying a 32-byte hash against the raw libsodium calls, and signing also against
// OpenSSL's Ed25519, the other library the key code could have used. Ratios follow the table.

#include "RatioReporter.h"
#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/crypto/Bech32Engine.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using zorveksdk::Bytes;

// ---- A straightforward bech32 (BIP-173), the way the standard's reference code is written ----

const char* ReferenceCharset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
const int8_t ReferenceReverse[128] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 15, -1, 10, 17,
    21, 20, 26, 30, 7,  5,  -1, -1, -1, -1, -1, -1, -1, 29, -1, 24, 13, 25, 9,  8,  23, -1, 18, 22, 31, 27,
    19, -1, 1,  0,  3,  16, 11, 28, 12, 14, 6,  4,  2,  -1, -1, -1, -1, -1, -1, 29, -1, 24, 13, 25, 9,  8,
    23, -1, 18, 22, 31, 27, 19, -1, 1,  0,  3,  16, 11, 28, 12, 14, 6,  4,  2,  -1, -1, -1, -1, -1};

// Folds 5-bit values into a 30-bit checksum register that starts at 1. Values must be below 32, or
// they would spill into bits that belong to the previous value. With the first two values 3 and 3
// the register goes 1, then 32 ^ 3 = 35, then 1120 ^ 3 = 1123.
uint32_t ReferencePolymod(const std::vector<uint8_t>& values) {
    uint32_t chk = 1;
    for (uint8_t v : values) {
        // The five bits about to be shifted out are saved first, because they choose which
        // constants are mixed back in below.
        uint8_t top = chk >> 25;
        // The shift binds tighter than the XOR, so this keeps the low 25 bits, moves them up by
        // five and puts v into the gap.
        chk = (chk & 0x1ffffff) << 5 ^ v;
        if (top & 1)
            chk ^= 0x3b6a57b2;
        if (top & 2)
            chk ^= 0x26508e6d;
        if (top & 4)
            chk ^= 0x1ea119fa;
        if (top & 8)
            chk ^= 0x3d4233dd;
        if (top & 16)
            chk ^= 0x2a1462b3;
    }
    return chk;
}

// Puts the prefix into the checksum as 5-bit values: the high bits of its characters, a zero, then
// their low five bits. "zrv" (122, 114, 118) gives 3 3 3 0 26 18 22, so n characters make 2n + 1
// values.
std::vector<uint8_t> ReferenceExpandHrp(const std::string& hrp) {
    std::vector<uint8_t> out;
    for (char c : hrp)
        out.push_back(static_cast<uint8_t>(c >> 5));
    out.push_back(0);
    for (char c : hrp)
        out.push_back(static_cast<uint8_t>(c & 31));
    return out;
}

// Regroups a bit stream from `from`-bit to `to`-bit values, appending to `out` without clearing
// it. Bytes 3 and 10 at 8 to 5 give 0, 12 and 5 with one bit left over. Input values must fit in
// `from` bits. On failure `out` keeps what was already written.
bool ReferenceConvertBits(std::vector<uint8_t>& out, const std::vector<uint8_t>& in, int from, int to,
                          bool pad) {
    uint32_t acc = 0;
    int bits = 0;
    const uint32_t maxv = (1u << to) - 1;
    for (uint8_t value : in) {
        // Bits already written out stay in acc until the mask drops them. Fewer than `to` bits are
        // pending before a value is added, so 24 bits are ample for the 8 to 5 and 5 to 8
        // conversions used here.
        acc = ((acc << from) | value) & 0xffffff;
        bits += from;
        while (bits >= to) {
            bits -= to;
            out.push_back(static_cast<uint8_t>((acc >> bits) & maxv));
        }
    }
    // With padding, leftover bits are filled with zeros on the right: 32 bytes are 256 bits, so 51
    // full groups and one spare bit become 52 values. Without it, leftovers must be shorter than
    // one input value and all zero; those 52 values carry 260 bits, 32 bytes and four zero bits.
    if (pad) {
        if (bits)
            out.push_back(static_cast<uint8_t>((acc << (to - bits)) & maxv));
    } else if (bits >= from || ((acc << (to - bits)) & maxv)) {
        return false;
    }
    return true;
}

// Builds prefix, separator, data and checksum; a 32-byte key under "zrv" gives 3 + 1 + 52 + 6 = 62
// characters. The prefix is used as given, with no check of its case or length.
std::string ReferenceEncode(const std::string& hrp, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> values;
    ReferenceConvertBits(values, data, 8, 5, true);
    std::vector<uint8_t> enc = ReferenceExpandHrp(hrp);
    enc.insert(enc.end(), values.begin(), values.end());
    // The checksum is computed over six zero values standing where its own characters will go.
    enc.resize(enc.size() + 6);
    uint32_t mod = ReferencePolymod(enc) ^ 1;
    std::string result = hrp + '1';
    for (uint8_t v : values)
        result += ReferenceCharset[v];
    // The 30-bit checksum is written from the top group down: shift 25 for i = 0, shift 0 for i =
    // 5.
    for (int i = 0; i < 6; ++i)
        result += ReferenceCharset[(mod >> (5 * (5 - i))) & 31];
    return result;
}

// Returns true only when the characters, layout, checksum and padding all pass. The outputs are
// written late: a bad character leaves both alone, a bad checksum has already replaced `hrp`, and
// bad padding leaves `data` partly filled.
bool ReferenceDecode(const std::string& text, std::string& hrp, std::vector<uint8_t>& data) {
    bool lower = false, upper = false;
    for (char c : text) {
        // Besides rejecting unprintable characters, this keeps the later index inside the
        // 128-entry reverse table.
        if (c < 33 || c > 126)
            return false;
        if (c >= 'a' && c <= 'z')
            lower = true;
        if (c >= 'A' && c <= 'Z')
            upper = true;
    }
    if (lower && upper)
        return false;
    // The last '1' is the separator, since the prefix may contain that character and the data
    // alphabet does not.
    size_t pos = text.rfind('1');
    // The prefix needs at least one character, and pos + 7 leaves room for the six checksum
    // characters after the separator, so removing six values further down cannot underflow.
    if (text.size() > 90 || pos == std::string::npos || pos == 0 || pos + 7 > text.size())
        return false;
    std::vector<uint8_t> values(text.size() - 1 - pos);
    for (size_t i = 0; i < text.size() - 1 - pos; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i + pos + 1]);
        int8_t rev = ReferenceReverse[c];
        if (rev == -1)
            return false;
        values[i] = static_cast<uint8_t>(rev);
    }
    hrp.clear();
    // The checksum is defined over the lowercase prefix, so uppercase text must be folded before
    // it is expanded.
    for (size_t i = 0; i < pos; ++i)
        hrp += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    std::vector<uint8_t> check = ReferenceExpandHrp(hrp);
    check.insert(check.end(), values.begin(), values.end());
    // Running the checksum over data that includes its own checksum leaves 1, which matches the ^
    // 1 in ReferenceEncode.
    if (ReferencePolymod(check) != 1)
        return false;
    values.resize(values.size() - 6);
    data.clear();
    return ReferenceConvertBits(data, values, 5, 8, false);
}

// ---- Fixtures ----

const Bytes& Key() {
    // Fixed bytes 3, 10, 17 and so on up to 31 * 7 + 3 = 220, so nothing wraps. They serve as
    // private key, as bech32 payload and as the 32-byte hash to sign.
    static const Bytes key = [] {
        Bytes bytes(32);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        return bytes;
    }();
    return key;
}

const std::string& KeyText() {
    // Encoded once by the reference, so both decoders read identical text.
    static const std::string text = ReferenceEncode("zrv", Key());
    return text;
}

// ---- Bech32 ----

void BM_Bech32EncodeReference(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReferenceEncode("zrv", Key()));
    }
}

void BM_Bech32Encode(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(zorveksdk::crypto::Bech32Engine::Encode("zrv", Key()));
    }
}

void BM_Bech32DecodeReference(benchmark::State& state) {
    std::string hrp;
    std::vector<uint8_t> data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReferenceDecode(KeyText(), hrp, data));
        // The returned bool alone says nothing of the decoded bytes, so their buffer is handed
        // over too.
        benchmark::DoNotOptimize(data.data());
    }
}

void BM_Bech32Decode(benchmark::State& state) {
    std::optional<std::string> hrp;
    std::optional<Bytes> data;
    for (auto _ : state) {
        zorveksdk::crypto::Bech32Engine::Decode(KeyText(), hrp, data);
        benchmark::DoNotOptimize(data);
    }
}

// ---- Address from a private key ----

void BM_AddressFromPrivateKeyRaw(benchmark::State& state) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    for (auto _ : state) {
        // Deriving the key pair from the seed is inside the loop because it is part of turning a
        // private key into an address.
        crypto_sign_seed_keypair(publicKey, secretKey, Key().data());
        benchmark::DoNotOptimize(ReferenceEncode("zrv", std::vector<uint8_t>(publicKey, publicKey + 32)));
    }
    sodium_memzero(secretKey, sizeof(secretKey));
}

void BM_AddressFromPrivateKey(benchmark::State& state) {
    for (auto _ : state) {
        // The wallet is built anew in the loop, to match the key derivation timed in the raw
        // version.
        zorveksdk::core::Wallet wallet{std::span<const std::uint8_t>(Key())};
        benchmark::DoNotOptimize(wallet.GetAccount().Address().Bech32());
    }
}

// ---- Signing and verifying a 32-byte hash ----

void BM_SignHashRaw(benchmark::State& state) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    // The key pair is made before the loop, so only signing is timed.
    crypto_sign_seed_keypair(publicKey, secretKey, Key().data());
    unsigned char signature[crypto_sign_BYTES];
    for (auto _ : state) {
        // The length output may be null because a detached Ed25519 signature has a fixed size.
        crypto_sign_detached(signature, nullptr, Key().data(), 32, secretKey);
        benchmark::DoNotOptimize(signature);
    }
    sodium_memzero(secretKey, sizeof(secretKey));
}

void BM_SignHash(benchmark::State& state) {
    zorveksdk::core::Wallet wallet{std::span<const std::uint8_t>(Key())};
    for (auto _ : state) {
        // The library's result is the hexadecimal text the transaction takes.
        benchmark::DoNotOptimize(wallet.Sign(std::span<const std::uint8_t>(Key())));
    }
}

void BM_SignHashOpenSsl(benchmark::State& state) {
    // OpenSSL's raw Ed25519 private key is the same 32-byte seed libsodium takes, so both sign
    // with the same key.
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, Key().data(), Key().size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (key == nullptr || context == nullptr) {
        state.SkipWithError("OpenSSL has no Ed25519 here");
    } else {
        unsigned char signature[64];
        for (auto _ : state) {
            // Ed25519 takes no digest; each signature needs its own initialisation.
            std::size_t length = sizeof(signature);
            // `length` carries the buffer size in and the signature size out, which is why it is
            // set again before this call.
            if (EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) != 1 ||
                EVP_DigestSign(context, signature, &length, Key().data(), 32) != 1) {
                state.SkipWithError("OpenSSL's Ed25519 signing failed");
                // SkipWithError does not leave the loop by itself.
                break;
            }
            benchmark::DoNotOptimize(signature);
        }
    }
    // Both calls accept null, so this one exit also covers a key or context that could not be
    // created.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
}

void BM_VerifyHashRaw(benchmark::State& state) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey, Key().data());
    unsigned char signature[crypto_sign_BYTES];
    // Signed once outside the loop, leaving only verification to be timed.
    crypto_sign_detached(signature, nullptr, Key().data(), 32, secretKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crypto_sign_verify_detached(signature, Key().data(), 32, publicKey));
    }
    sodium_memzero(secretKey, sizeof(secretKey));
}

void BM_VerifyHash(benchmark::State& state) {
    zorveksdk::core::Wallet wallet{std::span<const std::uint8_t>(Key())};
    unsigned char signature[crypto_sign_BYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey, Key().data());
    // Wallet::Sign returns hexadecimal text, so the raw bytes to verify come from libsodium, using
    // the same seed as the wallet.
    crypto_sign_detached(signature, nullptr, Key().data(), 32, secretKey);
    sodium_memzero(secretKey, sizeof(secretKey));
    for (auto _ : state) {
        benchmark::DoNotOptimize(zorveksdk::core::Wallet::Verify(wallet.GetPublicKey(), Key(), signature));
    }
}

BENCHMARK(BM_Bech32EncodeReference);
BENCHMARK(BM_Bech32Encode);
BENCHMARK(BM_Bech32DecodeReference);
BENCHMARK(BM_Bech32Decode);
// The unit changes only how times are displayed.
BENCHMARK(BM_AddressFromPrivateKeyRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddressFromPrivateKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignHashRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignHashOpenSsl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerifyHashRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerifyHash)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // libsodium must be initialised before the benchmarks use it. It returns 1 when that was
    // already done, so only a negative result is a failure.
    if (sodium_init() < 0) {
        return 1;
    }
    return BenchSupport::RunBenchmarks(
        argc, argv,
        [](const BenchSupport::RatioReporter& r) {
            // The quoted names repeat the registered function names; rename both together.
            r.TimeRatio("bech32 encode, 32-byte key", "BM_Bech32Encode", "BM_Bech32EncodeReference",
                        "table-driven reference");
            r.TimeRatio("bech32 decode, 32-byte key", "BM_Bech32Decode", "BM_Bech32DecodeReference",
                        "table-driven reference");
            r.TimeRatio("address from private key", "BM_AddressFromPrivateKey", "BM_AddressFromPrivateKeyRaw",
                        "raw libsodium + reference");
            r.TimeRatio("sign a 32-byte hash", "BM_SignHash", "BM_SignHashRaw", "raw libsodium");
            r.TimeRatio("sign a 32-byte hash", "BM_SignHash", "BM_SignHashOpenSsl", "OpenSSL");
            r.TimeRatio("verify a signature", "BM_VerifyHash", "BM_VerifyHashRaw", "raw libsodium");
        },
        BenchSupport::RatioReporter::Clock::Cpu);
}
