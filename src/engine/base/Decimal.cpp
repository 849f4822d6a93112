#include "engine/base/Decimal.h"

#include "engine/base/Culture.h"
#include "engine/base/Log.h"
#include "engine/base/WideDivision.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ostream>

namespace Engine {

using DecimalDetail::UInt128;
using WideDivision::Div128By64;
using WideDivision::Div192By64;

// The one place that reads and builds the private representation.
struct DecimalAccess {
    static constexpr uint32_t ScaleShift = Decimal::ScaleShift;
    static constexpr uint32_t SignMask = Decimal::SignMask;

    static UInt128 Coefficient(Decimal d) { return (static_cast<UInt128>(d.HiWord()) << 64) | d._lo64; }
    static uint32_t Flags(Decimal d) { return d.FlagsWord(); }
    static bool Sign(Decimal d) { return (d.FlagsWord() & SignMask) != 0; }
    static Decimal Make(UInt128 coefficient, int scale, bool negative) {
        return Decimal(static_cast<uint64_t>(coefficient), static_cast<uint32_t>(coefficient >> 64),
                       (static_cast<uint32_t>(scale) << ScaleShift) | (negative ? SignMask : 0));
    }
};

namespace {

using A = DecimalAccess;

constexpr UInt128 MaxCoefficient = (static_cast<UInt128>(1) << 96) - 1;
// 2^96 / 10 rounded: what a coefficient that rounded up to 2^96 becomes one scale lower.
constexpr UInt128 CarryCoefficient = (static_cast<UInt128>(1) << 96) / 10 + 1;

struct Pow10Tables {
    uint64_t u64[20];
    UInt128 u128[39];
    // floor((2^96 - 1) / 10^c): the largest coefficient that can still be scaled up by c digits.
    UInt128 maxFit[30];
};

constexpr Pow10Tables MakePow10Tables() {
    Pow10Tables t{};
    uint64_t p = 1;
    for (int i = 0; i < 20; ++i) {
        t.u64[i] = p;
        p *= 10;
    }
    UInt128 q = 1;
    for (int i = 0; i < 39; ++i) {
        t.u128[i] = q;
        q *= 10;
    }
    for (int i = 0; i < 30; ++i) {
        t.maxFit[i] = MaxCoefficient / t.u128[i];
    }
    return t;
}

constexpr Pow10Tables Pow10 = MakePow10Tables();

// Exactly the IEEE doubles .NET keeps for its conversions.
constexpr double DoublePow10[29] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                    1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

int ScaleOf(uint32_t flags) {
    return static_cast<int>((flags >> A::ScaleShift) & 0xFF);
}

int BitLength(UInt128 v) {
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    if (hi != 0) {
        return 128 - std::countl_zero(hi);
    }
    return 64 - std::countl_zero(static_cast<uint64_t>(v));
}

// Divides a value below 2^128 by a small constant through 32-bit limbs, so the compiler turns every step
// into a multiplication; returns the remainder.
template <uint32_t D>
uint32_t DivSmall(UInt128& v) {
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    const uint64_t qh = hi / D;
    uint64_t r = hi % D;
    const uint64_t mid = (r << 32) | static_cast<uint32_t>(v >> 32);
    const uint64_t qm = mid / D;
    r = mid % D;
    const uint64_t lo = (r << 32) | static_cast<uint32_t>(v);
    const uint64_t ql = lo / D;
    r = lo % D;
    v = (static_cast<UInt128>(qh) << 64) | (static_cast<UInt128>(qm) << 32) | ql;
    return static_cast<uint32_t>(r);
}

// Multiples of 10 are even and, as 2^64 = 1 (mod 5), have low64 + high64 = 0 (mod 5); the carry out of
// that sum counts as one more. A single remainder, one multiplication.
inline bool IsMultipleOf10(UInt128 q) {
    const auto lo = static_cast<uint64_t>(q);
    const auto hi = static_cast<uint64_t>(q >> 64);
    uint64_t sum;
    const bool carry = __builtin_add_overflow(lo, hi, &sum);
    // With a carry the sum is below hi, so adding one cannot overflow again.
    return ((lo & 1) == 0) & ((sum + carry) % 5 == 0);
}

struct Stripped {
    UInt128 q;
    int scale;
};

// The inverses of 5^t modulo 2^128 and floor((2^128 - 1) / 5^t): x is a multiple of 5^t exactly when
// x * inverse (mod 2^128) is at most that bound, and the product is then x / 5^t (Granlund and
// Montgomery's exact division). One 128-bit multiplication per test, no division.
struct Pow5Inverses {
    UInt128 inverse[29];
    UInt128 bound[29];
};

constexpr Pow5Inverses MakePow5Inverses() {
    Pow5Inverses t{};
    UInt128 p = 1;
    for (int i = 0; i < 29; ++i) {
        // Newton's iteration doubles the correct low bits of an odd number's inverse: 3, 6, ..., 192.
        UInt128 x = p;
        for (int step = 0; step < 6; ++step) {
            x *= 2 - p * x;
        }
        t.inverse[i] = x;
        t.bound[i] = ~static_cast<UInt128>(0) / p;
        p *= 5;
    }
    return t;
}

constexpr Pow5Inverses Pow5 = MakePow5Inverses();

int CountTrailingZeroBits(UInt128 v) {
    const auto lo = static_cast<uint64_t>(v);
    return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<uint64_t>(v >> 64));
}

// True with quotient = q / 10^t when 10^t divides q; 2^t must divide q.
inline bool DivExactPow10(UInt128 q, int t, UInt128& quotient) {
    quotient = (q >> t) * Pow5.inverse[t];
    return quotient <= Pow5.bound[t];
}

// Removes up to `cap` trailing zeros of a nonzero q. 10^t divides q only if 2^t does, so the binary
// trailing zeros bound the count; that bound is the answer unless q / 10^t is even, and otherwise a
// binary search finds it. By value: a reference would keep the caller's quotient in memory on its fast
// path too.
__attribute__((noinline)) Stripped StripZerosSlow(UInt128 q, int cap) {
    int top = std::min(cap, CountTrailingZeroBits(q));
    UInt128 quotient;
    if (DivExactPow10(q, top, quotient)) {
        return {quotient, cap - top};
    }
    int low = 0;
    UInt128 best = q;
    --top;
    while (low < top) {
        const int middle = (low + top + 1) / 2;
        if (DivExactPow10(q, middle, quotient)) {
            low = middle;
            best = quotient;
        } else {
            top = middle - 1;
        }
    }
    return {best, cap - low};
}

// Removes trailing zeros while the scale stays at or above 0 (.NET's unscaling of a quotient).
inline void StripZeros(UInt128& q, int& scale) {
    if (scale != 0 && IsMultipleOf10(q)) {
        const Stripped s = StripZerosSlow(q, scale);
        q = s.q;
        scale = s.scale;
    }
}

// Removes up to `cap` trailing zeros of a 64-bit value; returns how many.
int StripZeros64(uint64_t& v, int cap) {
    const int start = cap;
    if (cap >= 16 && v % 10000000000000000ULL == 0) {
        v /= 10000000000000000ULL;
        cap -= 16;
    }
    if (cap >= 8 && v % 100000000 == 0) {
        v /= 100000000;
        cap -= 8;
    }
    if (cap >= 4 && v % 10000 == 0) {
        v /= 10000;
        cap -= 4;
    }
    if (cap >= 2 && v % 100 == 0) {
        v /= 100;
        cap -= 2;
    }
    if (cap >= 1 && v % 10 == 0) {
        v /= 10;
        cap -= 1;
    }
    return start - cap;
}

struct FitTable {
    // fit[b]: the digits every coefficient of bit length b can gain; one more may fit the smaller ones.
    int8_t fit[97];
};

constexpr FitTable MakeFitTable() {
    FitTable t{};
    t.fit[0] = 29;
    for (int b = 1; b <= 96; ++b) {
        const UInt128 largest = (static_cast<UInt128>(1) << b) - 1;
        int c = 0;
        while (c < 29 && largest <= Pow10.maxFit[c + 1]) {
            ++c;
        }
        t.fit[b] = static_cast<int8_t>(c);
    }
    return t;
}

constexpr FitTable Fit = MakeFitTable();

// The largest c with q * 10^c <= 2^96 - 1 (29 for zero); q must be at most 2^96 - 1.
inline int FitDigits(UInt128 q) {
    const int b = BitLength(q);
    int c = Fit.fit[b];
    if (c < 29 && q <= Pow10.maxFit[c + 1]) {
        ++c;
    }
    return c;
}

// A 192-bit magnitude for the exact intermediate results of addition and multiplication.
struct U192 {
    uint64_t w[3];

    static U192 From(UInt128 v) { return {{static_cast<uint64_t>(v), static_cast<uint64_t>(v >> 64), 0}}; }
    bool FitsCoefficient() const { return w[2] == 0 && (w[1] >> 32) == 0; }
    UInt128 Low128() const { return (static_cast<UInt128>(w[1]) << 64) | w[0]; }

    // The caller guarantees that the product fits in 192 bits.
    void MulSmall(uint64_t m) {
        UInt128 carry = 0;
        for (uint64_t& word : w) {
            const UInt128 t = static_cast<UInt128>(word) * m + carry;
            word = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
    }
    void MulPow10(int n) {
        while (n > 0) {
            const int c = std::min(n, 19);
            MulSmall(Pow10.u64[c]);
            n -= c;
        }
    }
    // Returns the remainder.
    uint64_t DivSmall(uint64_t d) {
        uint64_t r = 0;
        for (int i = 2; i >= 0; --i) {
            w[i] = Div128By64(r, w[i], d, r);
        }
        return r;
    }
    void Add(const U192& o) {
        unsigned char carry = 0;
        for (int i = 0; i < 3; ++i) {
            const UInt128 t = static_cast<UInt128>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<uint64_t>(t);
            carry = static_cast<unsigned char>(t >> 64);
        }
    }
    // *this - o with *this >= o.
    void Sub(const U192& o) {
        unsigned char borrow = 0;
        for (int i = 0; i < 3; ++i) {
            const UInt128 t = static_cast<UInt128>(w[i]) - o.w[i] - borrow;
            w[i] = static_cast<uint64_t>(t);
            borrow = static_cast<unsigned char>((t >> 64) != 0 ? 1 : 0);
        }
    }
    friend int CompareU192(const U192& a, const U192& b) {
        for (int i = 2; i >= 0; --i) {
            if (a.w[i] != b.w[i]) {
                return a.w[i] < b.w[i] ? -1 : 1;
            }
        }
        return 0;
    }
};

U192 MulPow10(UInt128 v, int n) {
    U192 r = U192::From(v);
    r.MulPow10(n);
    return r;
}

// Brings an exact result into the representable range: drops the fewest digits that make the
// coefficient fit 96 bits and the scale at most 28, rounding half to even on the exact value.
// False when even scale 0 cannot hold it.
bool Reduce(U192 x, int scale, UInt128& coefficient, int& newScale) {
    int k = 0;
    if (!x.FitsCoefficient()) {
        const int topBit = x.w[2] != 0 ? 191 - std::countl_zero(x.w[2]) : 127 - std::countl_zero(x.w[1]);
        // A lower bound on the digits to drop (77 / 256 ~ log10 2); at most one short.
        k = (((topBit - 96) * 77) >> 8) + 1;
        if (k > scale) {
            return false;
        }
    }
    k = std::max(k, scale - Decimal::MaxScale);
    if (k == 0) {
        coefficient = x.Low128();
        newScale = scale;
        return true;
    }
    bool sticky = false;
    uint64_t remainder = 0;
    uint64_t divisor = 1;
    for (int left = k; left > 0;) {
        const int c = std::min(left, 19);
        sticky |= remainder != 0;
        divisor = Pow10.u64[c];
        remainder = x.DivSmall(divisor);
        left -= c;
    }
    if (!x.FitsCoefficient()) {
        if (k == scale) {
            return false;
        }
        ++k;
        sticky |= remainder != 0;
        divisor = 10;
        remainder = x.DivSmall(divisor);
    }
    UInt128 q = x.Low128();
    int s = scale - k;
    const uint64_t half = divisor / 2;
    if (remainder > half || (remainder == half && (sticky || (q & 1) != 0))) {
        if (++q > MaxCoefficient) {
            if (s == 0) {
                return false;
            }
            --s;
            q = CarryCoefficient;
        }
    }
    coefficient = q;
    newScale = s;
    return true;
}

__attribute__((noinline, cold)) Decimal Saturate(bool negative, const char* operation) {
    const Decimal result = negative ? Decimal::MinValue : Decimal::MaxValue;
    Log::WarningFormat("Decimal overflow in {0}; the result is saturated to {1}", operation, result);
    return result;
}

struct Quotient {
    UInt128 q;
    int scale;
    bool ok;
};

// Scales an exact quotient with a negative natural scale up to scale 0.
inline Quotient ScaleUpToZero(UInt128 q, int scale) {
    if (scale >= 0) {
        return {q, scale, true};
    }
    if (q > Pow10.maxFit[-scale]) {
        return {0, 0, false};
    }
    return {q * Pow10.u128[-scale], 0, true};
}

// Continues a division whose quotient q and remainder r are known at `scale` (-28..28): gains digits
// while they fit (scale at most 28, coefficient 96 bits), rounds half to even on the remainder and, once
// the quotient was inexact at its natural scale, removes trailing zeros. Not ok on overflow.
// Word is uint64_t for divisors below 2^64 (19 digits per step, one hardware division each) and UInt128
// for wider ones (9 digits per step). Everything travels by value so the quotient stays in registers.
template <class Word>
__attribute__((always_inline)) inline Quotient FinishDivision(UInt128 q, Word r, Word d, int scale) {
    constexpr bool Narrow = sizeof(Word) == 8;
    if (r == 0) {
        return ScaleUpToZero(q, scale);
    }
    constexpr int ChunkDigits = Narrow ? 19 : 9;
    int fit = FitDigits(q);
    while (scale < Decimal::MaxScale) {
        if (scale + fit < 0) {
            return {0, 0, false};
        }
        const int c = std::min({fit, Decimal::MaxScale - scale, ChunkDigits});
        if (c == 0) {
            break;
        }
        const UInt128 t = static_cast<UInt128>(r) * Pow10.u64[c];
        UInt128 digits;
        if constexpr (Narrow) {
            uint64_t rem;
            digits = Div128By64(static_cast<uint64_t>(t >> 64), static_cast<uint64_t>(t), d, rem);
            r = rem;
        } else {
            digits = t / d;
            r = t % d;
        }
        const UInt128 previous = q;
        q = q * Pow10.u64[c] + digits;
        scale += c;
        if (q > MaxCoefficient) {
            // The last digit did not fit: drop it, rounding with the rest of the remainder as sticky bit.
            if (--scale < 0) {
                return {0, 0, false};
            }
            const uint32_t digit = DivSmall<10>(q);
            if (digit > 5 || (digit == 5 && (r != 0 || (q & 1) != 0))) {
                ++q;
            }
            StripZeros(q, scale);
            return {q, scale, true};
        }
        if (r == 0) {
            if (scale < 0) {
                return ScaleUpToZero(q, scale);
            }
            if constexpr (Narrow) {
                // Exact now: the trailing zeros are those of the last digits (fewer than c of them), so
                // strip them on 64 bits and rebuild q from the previous quotient.
                uint64_t tail = static_cast<uint64_t>(digits);
                const int stripped = StripZeros64(tail, std::min(scale, c - 1));
                if (stripped > 0) {
                    q = previous * Pow10.u64[c - stripped] + tail;
                    scale -= stripped;
                }
            } else {
                StripZeros(q, scale);
            }
            return {q, scale, true};
        }
        if (c == fit) {
            break;  // q * 10 no longer fits
        }
        fit = FitDigits(q);
    }
    // Round half to even on the remainder: compare r with d - r rather than 2r with d (no overflow).
    const Word rest = d - r;
    if (r > rest || (r == rest && (q & 1) != 0)) {
        if (++q > MaxCoefficient) {
            if (--scale < 0) {
                return {0, 0, false};
            }
            q = CarryCoefficient;
        }
    }
    StripZeros(q, scale);
    return {q, scale, true};
}

// The same quotient gained digit chunk by digit chunk, for the rare shapes DivideByWord does not take.
__attribute__((noinline)) Quotient DivideByWordStepwise(UInt128 n, uint64_t d, int scale) {
    uint64_t r;
    const auto hi = static_cast<uint64_t>(n >> 64);
    const uint64_t qHigh = hi / d;
    const uint64_t qLow = Div128By64(hi % d, static_cast<uint64_t>(n), d, r);
    return FinishDivision<uint64_t>((static_cast<UInt128>(qHigh) << 64) | qLow, r, d, scale);
}

// Removes trailing zeros down to scale `floor`.
inline void StripZerosTo(UInt128& q, int& scale, int floor) {
    if (scale > floor && IsMultipleOf10(q)) {
        const Stripped s = StripZerosSlow(q, scale - floor);
        q = s.q;
        scale = s.scale + floor;
    }
}

// n * 10^k in three words, for the n and k of DivideByWord.
struct Product {
    uint64_t w0;
    uint64_t w1;
    uint64_t w2;
    // floor(n * 10^k / 2^96): the quotient by d fits 96 bits exactly when this is below d.
    UInt128 Top() const { return (static_cast<UInt128>(w2) << 32) | (w1 >> 32); }
};

inline Product MulPow10(uint64_t nLo, uint64_t nHi, int k) {
    const UInt128 pow = Pow10.u128[k];
    const auto powLo = static_cast<uint64_t>(pow);
    const auto powHi = static_cast<uint64_t>(pow >> 64);
    const UInt128 low = static_cast<UInt128>(nLo) * powLo;
    // With 10^k at most 2^((97 - bn + bd) * 1.0008) the product stays below 2^162: neither the middle
    // sum nor the top word can overflow. Most dividends fit 64 bits and need two multiplications.
    UInt128 middle = static_cast<UInt128>(nLo) * powHi + (low >> 64);
    uint64_t top = 0;
    if (nHi != 0) {
        middle += static_cast<UInt128>(nHi) * powLo;
        top = nHi * powHi;
    }
    return {static_cast<uint64_t>(low), static_cast<uint64_t>(middle),
            top + static_cast<uint64_t>(middle >> 64)};
}

// n / d for a 96-bit n and a 64-bit d at natural scale `scale`: the quotient with the most digits that
// fit (96 bits, scale at most 28), computed at once as floor(n * 10^k / d), then rounded half to even.
// An exact quotient keeps its natural scale; one that was not exact there loses its trailing zeros.
Quotient DivideByWord(UInt128 n, uint64_t d, int scale) {
    if (n == 0) {
        return {0, std::max(scale, 0), true};
    }
    // n / d lies in (2^(bn-bd-1), 2^(bn-bd+1)): an upper bound on the digits that fit, exact or one over
    // for most values (1234 / 4096 is a little above log10 2), then exact checks n * 10^k < d * 2^96.
    const int bits = BitLength(n) - (64 - std::countl_zero(d));
    int k = std::min(((97 - bits) * 1234) >> 12, Decimal::MaxScale - scale);
    if (k > 38) {
        // Only a tiny quotient at a very negative scale wants more digits than 10^k holds in 128 bits.
        return DivideByWordStepwise(n, d, scale);
    }
    const auto nLo = static_cast<uint64_t>(n);
    const auto nHi = static_cast<uint64_t>(n >> 64);
    Product p = MulPow10(nLo, nHi, k);
    while (p.Top() >= d && k > 0) {
        p = MulPow10(nLo, nHi, --k);
    }
    if (scale + k < 0) {
        return {0, 0, false};
    }
    // The product is below d * 2^96, so its top word is below the divisor.
    uint64_t r;
    UInt128 q = Div192By64(p.w2, p.w1, p.w0, d, r);
    const int natural = scale;
    scale += k;
    if (r == 0) {
        StripZerosTo(q, scale, std::max(natural, 0));
        return {q, scale, true};
    }
    // Half to even on the remainder: r against d - r, which cannot overflow.
    const uint64_t rest = d - r;
    if (r > rest || (r == rest && (q & 1) != 0)) {
        if (++q > MaxCoefficient) {
            if (--scale < 0) {
                return {0, 0, false};
            }
            q = CarryCoefficient;
        }
    }
    // An odd quotient (half of them) ends in no zero: that test is free, the one by 5 is not.
    if ((q & 1) == 0) {
        StripZeros(q, scale);
    }
    return {q, scale, true};
}

// Divisors above 64 bits: nine digits per step.
__attribute__((noinline)) Quotient DivideWide(UInt128 n, UInt128 d, int scale) {
    return FinishDivision<UInt128>(n / d, n % d, d, scale);
}

// Compares |a| and |b| by value.
int CompareMagnitudes(UInt128 ma, int sa, UInt128 mb, int sb) {
    if (sa == sb) {
        return ma < mb ? -1 : (ma > mb ? 1 : 0);
    }
    if (sa < sb) {
        return CompareU192(MulPow10(ma, sb - sa), U192::From(mb));
    }
    return CompareU192(U192::From(ma), MulPow10(mb, sa - sb));
}

void AppendDigits(std::string& out, UInt128 v) {
    char buffer[40];
    char* end;
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    if (hi == 0) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(v)).ptr;
    } else {
        // Coefficients stay below 2^96, so the high word is below 10^19.
        uint64_t low;
        const uint64_t high = Div128By64(hi, static_cast<uint64_t>(v), Pow10.u64[19], low);
        end = std::to_chars(buffer, buffer + sizeof buffer, high).ptr;
        char lowText[20];
        char* lowEnd = std::to_chars(lowText, lowText + sizeof lowText, low).ptr;
        const auto lowLength = static_cast<size_t>(lowEnd - lowText);
        std::memset(end, '0', 19 - lowLength);
        end += 19 - lowLength;
        std::memcpy(end, lowText, lowLength);
        end += lowLength;
    }
    out.append(buffer, end);
}

std::string Format(Decimal v, std::string_view separator) {
    std::string digits;
    AppendDigits(digits, A::Coefficient(v));
    const auto scale = static_cast<size_t>(v.Scale());
    if (digits.size() <= scale) {
        digits.insert(0, scale + 1 - digits.size(), '0');
    }
    std::string out;
    out.reserve(digits.size() + separator.size() + 1);
    if (v.IsNegative()) {
        out.push_back('-');
    }
    const size_t integerDigits = digits.size() - scale;
    out.append(digits, 0, integerDigits);
    if (scale > 0) {
        out.append(separator);
        out.append(digits, integerDigits, std::string::npos);
    }
    return out;
}

}  // namespace

Decimal Decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > MaxScale) {
        Log::ErrorFormat("Decimal scale {0} is outside 0..28; the value is 0", scale);
        return Decimal();
    }
    return Decimal((static_cast<uint64_t>(mid) << 32) | lo, hi,
                   (static_cast<uint32_t>(scale) << ScaleShift) | (negative ? SignMask : 0));
}

namespace {

// Any coefficients: align in 192 bits, add or subtract, then round into range.
__attribute__((noinline)) Decimal AddGeneral(Decimal a, Decimal b, uint32_t negateB) {
    uint32_t aFlags = A::Flags(a);
    uint32_t bFlags = A::Flags(b) ^ negateB;
    UInt128 ma = A::Coefficient(a);
    UInt128 mb = A::Coefficient(b);
    // The operand with fewer decimals is scaled up to the other's scale and keeps the sign of the result
    // when the magnitudes cancel (the left one on equal scales), as .NET does.
    if (ScaleOf(aFlags) > ScaleOf(bFlags)) {
        std::swap(aFlags, bFlags);
        std::swap(ma, mb);
    }
    const int scale = ScaleOf(bFlags);
    bool negative = (aFlags & A::SignMask) != 0;
    U192 x = MulPow10(ma, scale - ScaleOf(aFlags));
    const U192 y = U192::From(mb);
    if (((aFlags ^ bFlags) & A::SignMask) == 0) {
        x.Add(y);
    } else if (CompareU192(x, y) >= 0) {
        x.Sub(y);
    } else {
        U192 t = y;
        t.Sub(x);
        x = t;
        negative = !negative;
    }
    UInt128 coefficient;
    int newScale;
    if (!Reduce(x, scale, coefficient, newScale)) {
        return Saturate(negative, negateB ? "subtraction" : "addition");
    }
    return A::Make(coefficient, newScale, negative);
}

}  // namespace

Decimal Decimal::AddSlow(Decimal a, Decimal b, uint32_t negateB) {
    // 64-bit coefficients scaled by at most 10^19 fit in 128 bits with room for the sum; same rules of
    // alignment and sign as AddGeneral.
    if ((a.HiWord() | b.HiWord()) == 0) {
        uint32_t aFlags = a.FlagsWord();
        uint32_t bFlags = b.FlagsWord() ^ negateB;
        uint64_t ma = a._lo64;
        uint64_t mb = b._lo64;
        if (ScaleOf(aFlags) > ScaleOf(bFlags)) {
            std::swap(aFlags, bFlags);
            std::swap(ma, mb);
        }
        const int shift = ScaleOf(bFlags) - ScaleOf(aFlags);
        if (shift <= 19) {
            const UInt128 scaled = static_cast<UInt128>(ma) * Pow10.u64[shift];
            bool negative = (aFlags & SignMask) != 0;
            UInt128 result;
            if (((aFlags ^ bFlags) & SignMask) == 0) {
                result = scaled + mb;
            } else if (scaled >= mb) {
                result = scaled - mb;
            } else {
                result = mb - scaled;
                negative = !negative;
            }
            if (result <= MaxCoefficient) {
                return Decimal(static_cast<uint64_t>(result), static_cast<uint32_t>(result >> 64),
                               (bFlags & ScaleMask) | (negative ? SignMask : 0));
            }
        }
    }
    return AddGeneral(a, b, negateB);
}

Decimal Decimal::MultiplySlow(Decimal a, Decimal b) {
    const bool negative = ((a.FlagsWord() ^ b.FlagsWord()) & SignMask) != 0;
    const int scale = a.Scale() + b.Scale();
    // .NET returns a plain 0 for two 32-bit coefficients whose product needs more than 47 decimals.
    if ((a.HiWord() | b.HiWord()) == 0 && (a._lo64 >> 32) == 0 && (b._lo64 >> 32) == 0 &&
        scale > MaxScale + 19) {
        return Decimal();
    }
    const UInt128 ma = A::Coefficient(a);
    // ma * lo64(b) + (ma * hi(b)) << 64, exact in 192 bits.
    U192 x = U192::From(ma);
    x.MulSmall(b._lo64);
    if (b.HiWord() != 0) {
        const UInt128 upper = ma * b.HiWord();
        const U192 shifted{{0, static_cast<uint64_t>(upper), static_cast<uint64_t>(upper >> 64)}};
        x.Add(shifted);
    }
    UInt128 coefficient;
    int newScale;
    if (!Reduce(x, scale, coefficient, newScale)) {
        return Saturate(negative, "multiplication");
    }
    return A::Make(coefficient, newScale, negative);
}

namespace {

// Out of line, so the division itself keeps its operands in registers.
__attribute__((noinline, cold)) Decimal DivisionByZero(Decimal a, Decimal b) {
    Log::ErrorFormat("Decimal division by zero: {0} / {1}; the result is 0", a, b);
    return Decimal();
}

}  // namespace

Decimal Decimal::Divide(Decimal a, Decimal b) {
    if (b.IsZero()) {
        return DivisionByZero(a, b);
    }
    const bool negative = ((a.FlagsWord() ^ b.FlagsWord()) & SignMask) != 0;
    const int scale = a.Scale() - b.Scale();
    Quotient result;
    if (b.HiWord() == 0) {
        result = DivideByWord(A::Coefficient(a), b._lo64, scale);
    } else {
        result = DivideWide(A::Coefficient(a), A::Coefficient(b), scale);
    }
    if (!result.ok) {
        return Saturate(negative, "division");
    }
    return A::Make(result.q, result.scale, negative);
}

Decimal Decimal::Remainder(Decimal a, Decimal b) {
    if (b.IsZero()) {
        Log::ErrorFormat("Decimal division by zero: {0} % {1}; the result is 0", a, b);
        return Decimal();
    }
    if (a.IsZero()) {
        return a;
    }
    const bool negative = A::Sign(a);
    const int sa = a.Scale();
    const int sb = b.Scale();
    const UInt128 ma = A::Coefficient(a);
    const UInt128 mb = A::Coefficient(b);
    const int cmp = CompareMagnitudes(ma, sa, mb, sb);
    if (cmp == 0) {
        return A::Make(0, std::max(sa, sb), negative);
    }
    if (cmp < 0) {
        return a;
    }
    if (sa >= sb) {
        // |b| < |a|, so b scaled to a's scale still fits.
        const UInt128 divisor = mb * Pow10.u128[sa - sb];
        return A::Make(ma % divisor, sa, negative);
    }
    // (ma * 10^k) mod mb, a few digits at a time so every step fits in 128 bits.
    UInt128 r = ma % mb;
    const int chunk = (mb >> 64) == 0 ? 19 : 9;
    for (int k = sb - sa; k > 0 && r != 0;) {
        const int c = std::min(k, chunk);
        r = (r * Pow10.u64[c]) % mb;
        k -= c;
    }
    return A::Make(r, sb, negative);
}

int Decimal::CompareSlow(Decimal a, Decimal b) {
    const bool aZero = a.IsZero();
    const bool bZero = b.IsZero();
    if (aZero && bZero) {
        return 0;
    }
    const bool aNegative = A::Sign(a);
    const bool bNegative = A::Sign(b);
    if (aZero) {
        return bNegative ? 1 : -1;
    }
    if (bZero) {
        return aNegative ? -1 : 1;
    }
    if (aNegative != bNegative) {
        return aNegative ? -1 : 1;
    }
    int c;
    const int shift = a.Scale() - b.Scale();
    if ((a.HiWord() | b.HiWord()) == 0 && shift >= -19 && shift <= 19) {
        // 64-bit coefficients aligned by at most 10^19 compare in 128 bits.
        const UInt128 x = shift < 0 ? static_cast<UInt128>(a._lo64) * Pow10.u64[-shift] : a._lo64;
        const UInt128 y = shift > 0 ? static_cast<UInt128>(b._lo64) * Pow10.u64[shift] : b._lo64;
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        c = CompareMagnitudes(A::Coefficient(a), a.Scale(), A::Coefficient(b), b.Scale());
    }
    return aNegative ? -c : c;
}

Decimal Decimal::Round(Decimal v, int digits, RoundingMode mode) {
    if (digits < 0 || digits > MaxScale) {
        Log::ErrorFormat("Decimal.Round: {0} decimals is outside 0..28; using the nearest valid count",
                         digits);
        digits = std::clamp(digits, 0, MaxScale);
    }
    const int scale = v.Scale();
    if (scale <= digits) {
        return v;
    }
    const int drop = scale - digits;
    const UInt128 m = A::Coefficient(v);
    const UInt128 divisor = Pow10.u128[drop];
    UInt128 q = m / divisor;
    const UInt128 r = m - q * divisor;
    const UInt128 half = divisor / 2;
    const bool negative = A::Sign(v);
    bool up = false;
    switch (mode) {
        case RoundingMode::ToEven:
            up = r > half || (r == half && (q & 1) != 0);
            break;
        case RoundingMode::AwayFromZero:
            up = r >= half;
            break;
        case RoundingMode::ToZero:
            up = false;
            break;
        case RoundingMode::ToNegativeInfinity:
            up = r != 0 && negative;
            break;
        case RoundingMode::ToPositiveInfinity:
            up = r != 0 && !negative;
            break;
    }
    if (up) {
        ++q;
    }
    return A::Make(q, digits, negative);
}

std::string Decimal::ToString() const {
    return Format(*this, ".");
}

std::string Decimal::ToString(const Culture& culture) const {
    return Format(*this, culture.decimalSeparator);
}

double Decimal::ToDouble() const {
    // .NET's conversion: not always the nearest double, but the same double .NET gives.
    const double magnitude =
        (static_cast<double>(_lo64) + static_cast<double>(HiWord()) * 18446744073709551616.0) /
        DoublePow10[Scale()];
    return SignBit() ? -magnitude : magnitude;
}

float Decimal::ToFloat() const {
    return static_cast<float>(ToDouble());
}

long long Decimal::ToInt64() const {
    const UInt128 m = A::Coefficient(*this);
    const UInt128 q = m / Pow10.u128[Scale()];
    const bool negative = SignBit();
    if (negative) {
        if (q > static_cast<UInt128>(1) << 63) {
            Log::WarningFormat("Decimal overflow in ToInt64; the result is saturated to {0}", LLONG_MIN);
            return LLONG_MIN;
        }
        return static_cast<long long>(0ULL - static_cast<uint64_t>(q));
    }
    if (q > static_cast<UInt128>(LLONG_MAX)) {
        Log::WarningFormat("Decimal overflow in ToInt64; the result is saturated to {0}", LLONG_MAX);
        return LLONG_MAX;
    }
    return static_cast<long long>(q);
}

namespace {

// Math.Round on a non-negative double: to the nearest integer, halves to even.
double RoundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) {
        return f + 1.0;
    }
    return f;
}

// .NET's float and double conversions: scale the binary value to an integer of `digits` significant
// digits in double arithmetic, round it half to even, then attach the power of ten.
template <int Digits, class Mantissa>
Decimal FromBinary(double input, int exp, const char* operation) {
    // The largest scale (10^28 ~ 2^93) lifts no value below 2^-95 to one half.
    if (exp < -94) {
        return Decimal();
    }
    if (exp > 96) {
        if (std::isnan(input)) {
            Log::WarningFormat("Decimal {0} of NaN; the result is 0", operation);
            return Decimal();
        }
        return Saturate(input < 0, operation);
    }
    const bool negative = input < 0;
    double dbl = std::fabs(input);
    constexpr double Lower = Digits == 7 ? 1e6 : 1e14;
    constexpr double Upper = Digits == 7 ? 1e7 : 1e15;
    // log10(2) * 2^16 ~ 19728: the power of ten of the value, at most one too small.
    int power = (Digits - 1) - ((exp * 19728) >> 16);
    if (power >= 0) {
        power = std::min(power, Decimal::MaxScale);
        dbl *= DoublePow10[power];
    } else if (power != -1 || dbl >= Upper) {
        dbl /= DoublePow10[-power];
    } else {
        power = 0;
    }
    if (dbl < Lower && power < Decimal::MaxScale) {
        dbl *= 10;
        ++power;
    }
    Mantissa mant = static_cast<Mantissa>(RoundHalfEven(dbl));
    if (mant == 0) {
        return Decimal();
    }
    UInt128 coefficient;
    int scale = 0;
    if (power < 0) {
        coefficient = static_cast<UInt128>(mant) * Pow10.u128[-power];
    } else {
        // Drop trailing zeros, at most Digits - 1 of them and never below scale 0.
        int lmax = std::min(power, Digits - 1);
        while (lmax > 0 && mant % 10 == 0) {
            mant /= 10;
            --power;
            --lmax;
        }
        coefficient = mant;
        scale = power;
    }
    return A::Make(coefficient, scale, negative);
}

}  // namespace

Decimal Decimal::FromFloat(float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    const int exp = static_cast<int>((bits >> 23) & 0xFF) - 126;
    return FromBinary<7, uint32_t>(static_cast<double>(v), exp, "FromFloat");
}

Decimal Decimal::FromDouble(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int exp = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
    return FromBinary<15, uint64_t>(v, exp, "FromDouble");
}

namespace {

bool IsWhite(unsigned char c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

constexpr int DecimalPrecision = 29;
constexpr int MaxDigitCount = 30;

// .NET's NumberToDecimal: `digits` are the significant digits (no leading zeros, NUL-terminated) and
// `e` is the position of the decimal point relative to them.
std::optional<Decimal> NumberToDecimal(const char* digits, long long e, bool negative, bool hasNonZeroTail) {
    const char* p = digits;
    unsigned c = static_cast<unsigned char>(*p);
    if (c == 0) {
        return A::Make(0, static_cast<int>(std::clamp(-e, 0LL, 28LL)), negative);
    }
    if (e > DecimalPrecision) {
        return std::nullopt;
    }
    uint64_t low64 = 0;
    while (e > -28) {
        --e;
        low64 = low64 * 10 + (c - '0');
        c = static_cast<unsigned char>(*++p);
        if (low64 >= UINT64_MAX / 10) {
            break;
        }
        if (c == 0) {
            while (e > 0) {
                --e;
                low64 *= 10;
                if (low64 >= UINT64_MAX / 10) {
                    break;
                }
            }
            break;
        }
    }
    uint32_t high = 0;
    while ((e > 0 || (c != 0 && e > -28)) &&
           (high < UINT32_MAX / 10 ||
            (high == UINT32_MAX / 10 &&
             (low64 < 0x9999999999999999ULL || (low64 == 0x9999999999999999ULL && c <= '5'))))) {
        const uint64_t tmpLow = static_cast<uint64_t>(static_cast<uint32_t>(low64)) * 10;
        const uint64_t tmp64 = (low64 >> 32) * 10 + (tmpLow >> 32);
        low64 = static_cast<uint32_t>(tmpLow) + (tmp64 << 32);
        high = static_cast<uint32_t>(tmp64 >> 32) + high * 10;
        if (c != 0) {
            c -= '0';
            low64 += c;
            if (low64 < c) {
                ++high;
            }
            c = static_cast<unsigned char>(*++p);
        }
        --e;
    }
    if (e > 0) {
        return std::nullopt;
    }
    if (c >= '5') {
        bool round = true;
        if (c == '5' && (low64 & 1) == 0) {
            // A tie rounds to even: only digits after the 5 decide.
            c = static_cast<unsigned char>(*++p);
            bool hasZeroTail = !hasNonZeroTail;
            while (c != 0 && hasZeroTail) {
                hasZeroTail = c == '0';
                c = static_cast<unsigned char>(*++p);
            }
            round = !hasZeroTail;
        }
        if (round && ++low64 == 0 && ++high == 0) {
            low64 = 0x999999999999999AULL;
            high = UINT32_MAX / 10;
            ++e;
        }
    }
    if (e > 0) {
        return std::nullopt;
    }
    if (e <= -DecimalPrecision) {
        return A::Make(0, DecimalPrecision - 1, negative);
    }
    return A::Make((static_cast<UInt128>(high) << 64) | low64, static_cast<int>(-e), negative);
}

}  // namespace

namespace {

// The common stored form, "-" then up to 19 digits with an optional "." inside, needs none of the
// lenient machinery and gives the same value and scale.
bool TryParsePlain(std::string_view text, Decimal& value) {
    size_t i = 0;
    const size_t n = text.size();
    const bool negative = n > 0 && text[0] == '-';
    i += negative ? 1 : 0;
    uint64_t coefficient = 0;
    int digits = 0;
    int scale = 0;
    bool point = false;
    const size_t start = i;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            coefficient = coefficient * 10 + static_cast<unsigned>(c - '0');
            ++digits;
            scale += point ? 1 : 0;
        } else if (c == '.' && !point && i > start && i + 1 < n) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 19) {
        return false;
    }
    value = A::Make(coefficient, scale, negative);
    return true;
}

}  // namespace

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    if (Decimal plain; TryParsePlain(text, plain)) {
        return plain;
    }
    // The states of .NET's number parser.
    constexpr int StateSign = 0x0001;
    constexpr int StateParens = 0x0002;
    constexpr int StateDigits = 0x0004;
    constexpr int StateNonZero = 0x0008;
    constexpr int StateDecimal = 0x0010;
    constexpr int StateCurrency = 0x0020;
    constexpr std::string_view CurrencySymbol = "\xC2\xA4";  // U+00A4, the invariant currency sign

    const size_t n = text.size();
    auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
    auto match = [&](size_t k, std::string_view s) -> size_t {
        return k <= n && text.substr(k).starts_with(s) ? s.size() : 0;
    };

    int state = 0;
    bool negative = false;
    bool currencyAllowed = true;
    size_t i = 0;
    size_t len = 0;
    unsigned char ch = at(i);

    // Leading white space, sign, parenthesis and currency sign; no white space between a sign and the digits.
    for (;;) {
        if (!IsWhite(ch) || ((state & StateSign) != 0 && (state & StateCurrency) == 0)) {
            if ((state & StateSign) == 0 && ((len = match(i, "+")) != 0 || ((len = match(i, "-")) != 0))) {
                negative = negative || text[i] == '-';
                state |= StateSign;
                i += len - 1;
            } else if (ch == '(' && (state & StateSign) == 0) {
                state |= StateSign | StateParens;
                negative = true;
            } else if (currencyAllowed && (len = match(i, CurrencySymbol)) != 0) {
                state |= StateCurrency;
                currencyAllowed = false;
                i += len - 1;
            } else {
                break;
            }
        }
        ch = at(++i);
    }

    char digits[MaxDigitCount + 1];
    int digitCount = 0;
    int digitEnd = 0;
    long long scale = 0;
    bool hasNonZeroTail = false;
    for (;;) {
        if (IsDigit(ch)) {
            state |= StateDigits;
            if (ch != '0' || (state & StateNonZero) != 0) {
                if (digitCount < MaxDigitCount) {
                    digits[digitCount] = static_cast<char>(ch);
                    digitEnd = digitCount + 1;
                } else if (ch != '0') {
                    hasNonZeroTail = true;
                }
                if ((state & StateDecimal) == 0) {
                    ++scale;
                }
                ++digitCount;
                state |= StateNonZero;
            } else if ((state & StateDecimal) != 0) {
                --scale;
            }
        } else if ((state & StateDecimal) == 0 && ch == '.') {
            state |= StateDecimal;
        } else if ((state & StateDigits) != 0 && (state & StateDecimal) == 0 && ch == ',') {
            // Group separators are accepted anywhere in the integer part after its first digit.
        } else {
            break;
        }
        ch = at(++i);
    }
    digits[digitEnd] = '\0';
    if ((state & StateDigits) == 0) {
        return std::nullopt;
    }

    if (ch == 'e' || ch == 'E') {
        const size_t mark = i;
        bool negativeExponent = false;
        ch = at(++i);
        if (ch == '+') {
            ch = at(++i);
        } else if (ch == '-') {
            negativeExponent = true;
            ch = at(++i);
        }
        if (IsDigit(ch)) {
            long long exponent = 0;
            do {
                if (exponent >= 100000000) {
                    // Far beyond any decimal: overflow for a positive exponent, zero for a negative one.
                    exponent = INT_MAX;
                    scale = 0;
                    while (IsDigit(at(i))) {
                        ++i;
                    }
                    ch = at(i);
                    break;
                }
                exponent = exponent * 10 + (ch - '0');
                ch = at(++i);
            } while (IsDigit(ch));
            scale += negativeExponent ? -exponent : exponent;
        } else {
            i = mark;
            ch = at(i);
        }
    }

    // Trailing white space, sign, closing parenthesis and currency sign.
    for (;;) {
        if (!IsWhite(ch)) {
            if ((state & StateSign) == 0 && (ch == '+' || ch == '-')) {
                negative = negative || ch == '-';
                state |= StateSign;
            } else if (ch == ')' && (state & StateParens) != 0) {
                state &= ~StateParens;
            } else if (currencyAllowed && (len = match(i, CurrencySymbol)) != 0) {
                currencyAllowed = false;
                i += len - 1;
            } else {
                break;
            }
        }
        ch = at(++i);
    }
    if ((state & StateParens) != 0) {
        return std::nullopt;
    }
    // Only NUL characters may follow the number.
    for (; i < n; ++i) {
        if (text[i] != '\0') {
            return std::nullopt;
        }
    }
    return NumberToDecimal(digits, scale, negative, hasNonZeroTail);
}

Decimal Decimal::Parse(std::string_view text, Decimal fallback) {
    if (auto value = TryParse(text)) {
        return *value;
    }
    return fallback;
}

std::ostream& operator<<(std::ostream& stream, const Decimal& value) {
    return stream << value.ToString();
}

}  // namespace Engine
