#pragma once
// 128-by-64-bit division for Decimal. x86-64 has it in hardware (divq); other processors (arm64 has
// only a 64-bit udiv) use Möller and Granlund's division by a reciprocal. BRISKO_PORTABLE_ARITHMETIC
// selects the portable code on x86-64 too, so it can be measured there; the tests call it directly.

#include <bit>
#include <cstdint>

namespace Engine::WideDivision {

__extension__ typedef unsigned __int128 UInt128;

inline uint64_t MulHigh(uint64_t a, uint64_t b) {
    return static_cast<uint64_t>((static_cast<UInt128>(a) * b) >> 64);
}

// The 11-bit first estimates of the reciprocal and their squares (one multiplication less on the way).
struct ReciprocalTable {
    uint32_t v[256];
    uint32_t square[256];
};

constexpr ReciprocalTable MakeReciprocalTable() {
    ReciprocalTable t{};
    for (uint32_t i = 0; i < 256; ++i) {
        t.v[i] = ((1u << 19) - 3 * (1u << 8)) / (256 + i);
        t.square[i] = t.v[i] * t.v[i];
    }
    return t;
}

inline constexpr ReciprocalTable Reciprocals = MakeReciprocalTable();

// v = floor((2^128 - 1) / d) - 2^64 for a normalised d (top bit set): the 8-bit table, then three
// Newton steps.
inline uint64_t Reciprocal(uint64_t d) {
    const uint64_t d0 = d & 1;
    const uint64_t d40 = (d >> 24) + 1;
    const uint64_t d63 = (d >> 1) + d0;
    const uint64_t index = (d >> 55) - 256;
    const uint64_t v0 = Reciprocals.v[index];
    const uint64_t v1 = (v0 << 11) - ((Reciprocals.square[index] * d40) >> 40) - 1;
    const uint64_t v2 = (v1 << 13) + ((v1 * ((1ULL << 60) - v1 * d40)) >> 47);
    const uint64_t e = ((v2 >> 1) & (0 - d0)) - v2 * d63;
    const uint64_t v3 = (MulHigh(v2, e) >> 1) + (v2 << 31);
    const UInt128 p = static_cast<UInt128>(v3) * d + d;
    return v3 - static_cast<uint64_t>(p >> 64) - d;
}

// The same for a normalised d whose low 32 bits are zero (a divisor below 2^32): floor((2^96 - 1) / D)
// - 2^64 for D = d / 2^32, from two 64-bit hardware divisions (arm64 has udiv), a little faster than
// the Newton steps.
inline uint64_t Reciprocal32(uint64_t d) {
    const uint64_t top = d >> 32;
    const uint64_t high = ~0ULL / top;
    const uint64_t rest = ~0ULL - high * top;
    const uint64_t low = ((rest << 32) | 0xFFFFFFFFu) / top;
    // high is in (2^32, 2^33]: its 2^32 part is the 2^64 that goes.
    return (high << 32) + low;
}

inline uint64_t ReciprocalOf(uint64_t d) {
    return static_cast<uint32_t>(d) == 0 ? Reciprocal32(d) : Reciprocal(d);
}

// (u1:u0) / d for a normalised d with reciprocal v and u1 < d: two multiplications and at most two
// corrections (a branch, not a select: the predicted path need not wait for the comparison).
inline uint64_t Div2By1(uint64_t u1, uint64_t u0, uint64_t d, uint64_t v, uint64_t& remainder) {
    const UInt128 e = static_cast<UInt128>(v) * u1 + ((static_cast<UInt128>(u1) << 64) | u0);
    uint64_t q = static_cast<uint64_t>(e >> 64) + 1;
    uint64_t r = u0 - q * d;
    if (r > static_cast<uint64_t>(e)) {
        --q;
        r += d;
    }
    if (__builtin_expect(r >= d, 0)) {
        ++q;
        r -= d;
    }
    remainder = r;
    return q;
}

// (hi:lo) / d with hi < d, without a hardware 128-bit divider.
inline uint64_t Div128By64Portable(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
    const int shift = std::countl_zero(d);
    const uint64_t dn = d << shift;
    // lo >> 1 >> (63 - shift) is lo >> (64 - shift) without the undefined shift by 64.
    const uint64_t u1 = (hi << shift) | (lo >> 1 >> (63 - shift));
    const uint64_t u0 = lo << shift;
    uint64_t r;
    const uint64_t q = Div2By1(u1, u0, dn, ReciprocalOf(dn), r);
    remainder = r >> shift;
    return q;
}

// (w2:w1:w0) / d with w2 < d (the quotient fits 128 bits), one reciprocal for both words.
inline UInt128 Div192By64Portable(uint64_t w2, uint64_t w1, uint64_t w0, uint64_t d, uint64_t& remainder) {
    const int shift = std::countl_zero(d);
    const uint64_t dn = d << shift;
    const uint64_t v = ReciprocalOf(dn);
    const uint64_t u2 = (w2 << shift) | (w1 >> 1 >> (63 - shift));
    const uint64_t u1 = (w1 << shift) | (w0 >> 1 >> (63 - shift));
    const uint64_t u0 = w0 << shift;
    uint64_t r;
    uint64_t high;
    if (static_cast<uint32_t>(dn) == 0 && (u2 >> 32) == 0) {
        // A divisor below 2^32 and a high quotient word below 2^32, Decimal's usual case: dividing by
        // D * 2^32 is dividing the top 64 bits by D, one hardware division beside the reciprocal's two.
        const uint64_t top = (u2 << 32) | (u1 >> 32);
        const uint64_t divisor = dn >> 32;
        high = top / divisor;
        r = ((top % divisor) << 32) | static_cast<uint32_t>(u1);
    } else {
        high = Div2By1(u2, u1, dn, v, r);
    }
    const uint64_t low = Div2By1(r, u0, dn, v, r);
    remainder = r >> shift;
    return (static_cast<UInt128>(high) << 64) | low;
}

#if defined(__x86_64__) && !defined(BRISKO_PORTABLE_ARITHMETIC)
// (hi:lo) / d with hi < d; the quotient fits in 64 bits.
inline uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
    uint64_t q;
    uint64_t r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    remainder = r;
    return q;
}

// (w2:w1:w0) / d with w2 < d: two hardware divisions, faster than the reciprocal where divq is quick.
inline UInt128 Div192By64(uint64_t w2, uint64_t w1, uint64_t w0, uint64_t d, uint64_t& remainder) {
    const uint64_t high = Div128By64(w2, w1, d, remainder);
    const uint64_t low = Div128By64(remainder, w0, d, remainder);
    return (static_cast<UInt128>(high) << 64) | low;
}
#else
inline uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& remainder) {
    return Div128By64Portable(hi, lo, d, remainder);
}

inline UInt128 Div192By64(uint64_t w2, uint64_t w1, uint64_t w0, uint64_t d, uint64_t& remainder) {
    return Div192By64Portable(w2, w1, w0, d, remainder);
}
#endif

}  // namespace Engine::WideDivision
