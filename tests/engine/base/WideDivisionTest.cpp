// The portable 128-bit division runs here on every processor, so a PC's test run covers what arm64 uses;
// the compiler's own 128-bit division is the independent reference.
#include "engine/base/WideDivision.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Engine::WideDivision::UInt128;
namespace WD = Engine::WideDivision;

UInt128 Join(uint64_t hi, uint64_t lo) {
    return (static_cast<UInt128>(hi) << 64) | lo;
}

// Divisors at the edges of normalisation and of the 32-bit shortcut, then random ones of every length.
std::vector<uint64_t> Divisors() {
    std::vector<uint64_t> out = {1,
                                 2,
                                 3,
                                 7,
                                 10,
                                 1000000007,
                                 0x7FFFFFFFu,
                                 0x80000000u,
                                 0xFFFFFFFFu,
                                 0x100000000ULL,
                                 0x100000001ULL,
                                 10000000000000000000ULL,
                                 1ULL << 63,
                                 (1ULL << 63) + 1,
                                 ~0ULL - 1,
                                 ~0ULL};
    std::mt19937_64 rng(20261225);
    for (int bits = 1; bits <= 64; ++bits) {
        for (int i = 0; i < 40; ++i) {
            const uint64_t top = bits == 64 ? 0 : ~0ULL << bits;
            out.push_back((rng() & ~top) | (1ULL << (bits - 1)));
        }
    }
    return out;
}

TEST(WideDivision, ReciprocalsAreExact) {
    for (const uint64_t d : Divisors()) {
        const uint64_t dn = d << std::countl_zero(d);
        const auto expected = static_cast<uint64_t>(~static_cast<UInt128>(0) / dn);  // minus 2^64
        ASSERT_EQ(WD::Reciprocal(dn), expected) << dn;
        ASSERT_EQ(WD::ReciprocalOf(dn), expected) << dn;
        if (static_cast<uint32_t>(dn) == 0) {
            ASSERT_EQ(WD::Reciprocal32(dn), expected) << dn;
        }
    }
}

TEST(WideDivision, PortableDivisionMatchesTheCompilers) {
    std::mt19937_64 rng(17);
    for (const uint64_t d : Divisors()) {
        // High words at the edges (0, 1, d - 1) and random ones below d; low words likewise.
        const uint64_t highs[] = {0, uint64_t{d > 1}, d - 1, rng() % d, rng() % d};
        const uint64_t lows[] = {0, 1, ~0ULL, rng(), rng()};
        for (const uint64_t hi : highs) {
            for (const uint64_t lo : lows) {
                const UInt128 n = Join(hi, lo);
                uint64_t r = 0;
                ASSERT_EQ(WD::Div128By64Portable(hi, lo, d, r), static_cast<uint64_t>(n / d)) << d;
                ASSERT_EQ(r, static_cast<uint64_t>(n % d)) << d;
                uint64_t r2 = 0;
                ASSERT_EQ(WD::Div128By64(hi, lo, d, r2), static_cast<uint64_t>(n / d)) << d;
                ASSERT_EQ(r2, r);

                // Three words: (hi:lo:w0) / d, checked as q * d + r == n with r < d.
                const uint64_t w0 = rng();
                uint64_t r3 = 0;
                const UInt128 q = WD::Div192By64Portable(hi, lo, w0, d, r3);
                uint64_t r4 = 0;
                ASSERT_EQ(WD::Div192By64(hi, lo, w0, d, r4), q) << d;
                ASSERT_EQ(r4, r3);
                ASSERT_LT(r3, d);
                const uint64_t qHigh = static_cast<uint64_t>(q >> 64);
                const auto qLow = static_cast<uint64_t>(q);
                // q * d + r in three words must give back the dividend.
                const UInt128 lowProduct = static_cast<UInt128>(qLow) * d + r3;
                const UInt128 highProduct =
                    static_cast<UInt128>(qHigh) * d + static_cast<uint64_t>(lowProduct >> 64);
                ASSERT_EQ(static_cast<uint64_t>(lowProduct), w0) << d;
                ASSERT_EQ(highProduct, n) << d;
            }
        }
    }
}

}  // namespace
