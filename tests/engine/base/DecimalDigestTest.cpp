// Decimal must give the same results bit for bit on every processor (the arm64 build runs this test under
// emulation): a digest of many operations on pseudo-random operands, against the digest recorded on
// x86-64. std::mt19937_64's sequence is fixed by the C++ standard; only its raw output is used.
#include "engine/base/Decimal.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace {

using Engine::Decimal;
using Engine::LogCapture;

// FNV-1a over the text of every result: the text carries coefficient, scale and sign.
class Digest {
public:
    void Add(std::string_view text) {
        for (const char c : text) {
            _value = (_value ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        }
        _value = (_value ^ 0xFF) * 0x100000001B3ULL;
    }
    void Add(Decimal d) { Add(d.ToString() + (d.SignBit() ? "-" : "+")); }
    void Add(long long v) { Add(std::to_string(v)); }
    uint64_t Value() const { return _value; }

private:
    uint64_t _value = 0xCBF29CE484222325ULL;
};

// Coefficients of every bit length up to 96, scales 0..28, either sign.
Decimal RandomDecimal(std::mt19937_64& rng) {
    const int bits = static_cast<int>(rng() % 97);
    const uint64_t lo = bits >= 64 ? rng() : (bits == 0 ? 0 : rng() >> (64 - bits));
    const uint64_t hi = bits > 64 ? rng() >> (128 - bits) : 0;
    const int scale = static_cast<int>(rng() % 29);
    const bool negative = (rng() & 1) != 0;
    return Decimal::FromParts(static_cast<uint32_t>(lo), static_cast<uint32_t>(lo >> 32),
                              static_cast<uint32_t>(hi), negative, scale);
}

TEST(DecimalDigest, SameOnEveryProcessor) {
    LogCapture log;  // overflows saturate and divisions by zero give 0, each with a logged line
    std::mt19937_64 rng(20261225);
    Digest digest;
    for (int i = 0; i < 60000; ++i) {
        const Decimal a = RandomDecimal(rng);
        const Decimal b = RandomDecimal(rng);
        digest.Add(a + b);
        digest.Add(a - b);
        digest.Add(a * b);
        digest.Add(a / b);
        digest.Add(a % b);
        digest.Add(Decimal::Round(a, static_cast<int>(rng() % 29)));
        digest.Add(Decimal::Compare(a, b));
        digest.Add(a.ToInt64());
        // Binary conversions both ways: the double arithmetic inside must not differ either.
        digest.Add(Decimal::FromDouble(a.ToDouble()));
        digest.Add(Decimal::FromFloat(std::bit_cast<float>(static_cast<uint32_t>(rng()))));
        digest.Add(Decimal::FromDouble(std::bit_cast<double>(rng())));
        digest.Add(Decimal::Parse(a.ToString()));
    }
    std::printf("Decimal digest: %016llx\n", static_cast<unsigned long long>(digest.Value()));
    EXPECT_EQ(digest.Value(), 0x8ce6f440ebbdbe90ULL);
}

}  // namespace
