#pragma once
// Decimal money type with the behaviour of .NET's System.Decimal: a 96-bit unsigned coefficient, a sign
// and a power-of-ten scale 0..28. Results are exact while they fit; longer results are rounded half to
// even to the 28-29 digits that fit. Results beyond the range saturate at MaxValue/MinValue and log a
// warning; division by zero logs an error and gives 0. Nothing here throws.

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Culture;

enum class RoundingMode { ToEven, AwayFromZero, ToZero, ToNegativeInfinity, ToPositiveInfinity };

namespace DecimalDetail {
__extension__ typedef unsigned __int128 UInt128;
}

class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() : _lo64(0), _upper(0) {}
    constexpr Decimal(int v) : Decimal(static_cast<long long>(v)) {}
    constexpr Decimal(long v) : Decimal(static_cast<long long>(v)) {}
    constexpr Decimal(long long v)
        : _lo64(v < 0 ? 0ULL - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)),
          _upper(v < 0 ? static_cast<uint64_t>(SignMask) << 32 : 0) {}
    constexpr Decimal(unsigned v) : _lo64(v), _upper(0) {}
    constexpr Decimal(unsigned long v) : _lo64(v), _upper(0) {}
    constexpr Decimal(unsigned long long v) : _lo64(v), _upper(0) {}

    // The coefficient is hi:mid:lo (32 bits each); a scale outside 0..28 logs an error and gives 0.
    static Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale);
    // (decimal)float: rounded to 7 significant digits, so 0.1f becomes exactly 0.1.
    static Decimal FromFloat(float v);
    // (decimal)double: rounded to 15 significant digits.
    static Decimal FromDouble(double v);

    // Lenient invariant parsing (NumberStyles.Any with the invariant culture): surrounding white space,
    // a leading or trailing sign, parentheses for negative, "." as decimal point, "," group separators,
    // an exponent and the currency sign "¤". Nullopt when the text does not parse or does not fit.
    static std::optional<Decimal> TryParse(std::string_view text);
    static Decimal Parse(std::string_view text, Decimal fallback = Decimal());

    // Invariant text: "-" when negative, the digits and, when the scale is above 0, "." and exactly
    // `scale` decimals ("1.50" stays "1.50").
    std::string ToString() const;
    std::string ToString(const Culture& culture) const;

    double ToDouble() const;
    float ToFloat() const;
    // Truncates toward zero; values beyond the 64-bit range saturate and log a warning.
    long long ToInt64() const;

    constexpr int Scale() const { return static_cast<int>((FlagsWord() & ScaleMask) >> ScaleShift); }
    // True for values below zero (a zero that carries a minus sign is not negative).
    constexpr bool IsNegative() const { return (FlagsWord() & SignMask) != 0 && !IsZero(); }
    // The stored sign bit, as .NET keeps it (a zero can carry it).
    constexpr bool SignBit() const { return (FlagsWord() & SignMask) != 0; }
    constexpr bool IsZero() const { return (_lo64 | HiWord()) == 0; }
    constexpr uint32_t Lo() const { return static_cast<uint32_t>(_lo64); }
    constexpr uint32_t Mid() const { return static_cast<uint32_t>(_lo64 >> 32); }
    constexpr uint32_t Hi() const { return HiWord(); }

    // Rounds to `digits` decimals (0..28); a value with fewer decimals is returned unchanged.
    static Decimal Round(Decimal v, int digits = 0) { return Round(v, digits, RoundingMode::ToEven); }
    static Decimal Round(Decimal v, int digits, RoundingMode mode);
    static Decimal Truncate(Decimal v) { return Round(v, 0, RoundingMode::ToZero); }
    static Decimal Floor(Decimal v) { return Round(v, 0, RoundingMode::ToNegativeInfinity); }
    static Decimal Ceiling(Decimal v) { return Round(v, 0, RoundingMode::ToPositiveInfinity); }
    static constexpr Decimal Abs(Decimal v) { return Decimal(v._lo64, v._upper & ~UpperSign, Words{}); }

    static const Decimal Zero;
    static const Decimal One;
    static const Decimal MinusOne;
    static const Decimal MaxValue;
    static const Decimal MinValue;

    friend Decimal operator+(Decimal a, Decimal b) { return AddInline(a, b, 0); }
    friend Decimal operator-(Decimal a, Decimal b) { return AddInline(a, b, SignMask); }

    friend Decimal operator*(Decimal a, Decimal b) {
        if ((a.HiWord() | b.HiWord()) == 0) {
            const DecimalDetail::UInt128 p = static_cast<DecimalDetail::UInt128>(a._lo64) * b._lo64;
            const uint64_t high = static_cast<uint64_t>(p >> 64);
            const uint32_t scale = (a.FlagsWord() & ScaleMask) + (b.FlagsWord() & ScaleMask);
            if (high <= 0xFFFFFFFFu && scale <= (static_cast<uint32_t>(MaxScale) << ScaleShift)) {
                return Decimal(static_cast<uint64_t>(p), static_cast<uint32_t>(high),
                               scale | ((a.FlagsWord() ^ b.FlagsWord()) & SignMask));
            }
        }
        return MultiplySlow(a, b);
    }

    friend Decimal operator/(Decimal a, Decimal b) { return Divide(a, b); }
    // Remainder of the truncated division; the sign of the dividend.
    friend Decimal operator%(Decimal a, Decimal b) { return Remainder(a, b); }

    friend constexpr Decimal operator-(Decimal v) { return Decimal(v._lo64, v._upper ^ UpperSign, Words{}); }
    friend constexpr Decimal operator+(Decimal v) { return v; }

    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }
    Decimal& operator%=(Decimal other) { return *this = *this % other; }

    // Values compare, not representations: 1.50 == 1.5 and -0 == 0.
    friend bool operator==(Decimal a, Decimal b) {
        if (a._lo64 == b._lo64 && a._upper == b._upper) {
            return true;
        }
        if (a.FlagsWord() == b.FlagsWord()) {
            return false;
        }
        return CompareSlow(a, b) == 0;
    }
    friend std::weak_ordering operator<=>(Decimal a, Decimal b) {
        int c;
        if (a.FlagsWord() == b.FlagsWord() && (a.HiWord() | b.HiWord()) == 0) {
            c = a._lo64 < b._lo64 ? -1 : (a._lo64 > b._lo64 ? 1 : 0);
            if (a.FlagsWord() & SignMask) {
                c = -c;
            }
        } else {
            c = CompareSlow(a, b);
        }
        return c < 0 ? std::weak_ordering::less
                     : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }
    // -1, 0 or 1.
    static int Compare(Decimal a, Decimal b) { return CompareSlow(a, b); }

private:
    static constexpr uint32_t ScaleShift = 16;
    static constexpr uint32_t ScaleMask = 0x00FF0000u;
    static constexpr uint32_t SignMask = 0x80000000u;

    constexpr Decimal(uint64_t lo64, uint32_t hi, uint32_t flags)
        : _lo64(lo64), _upper(hi | (static_cast<uint64_t>(flags) << 32)) {}
    static constexpr uint64_t UpperSign = static_cast<uint64_t>(SignMask) << 32;
    struct Words {};
    constexpr Decimal(uint64_t lo64, uint64_t upper, Words) : _lo64(lo64), _upper(upper) {}
    constexpr uint32_t HiWord() const { return static_cast<uint32_t>(_upper); }
    constexpr uint32_t FlagsWord() const { return static_cast<uint32_t>(_upper >> 32); }

    // Same scale and 64-bit coefficients is the common case of money arithmetic; it cannot overflow.
    static Decimal AddInline(Decimal a, Decimal b, uint32_t negateB) {
        const uint32_t bFlags = b.FlagsWord() ^ negateB;
        const uint32_t diff = a.FlagsWord() ^ bFlags;
        if ((a.HiWord() | b.HiWord()) == 0 && (diff & ScaleMask) == 0) {
            if ((diff & SignMask) == 0) {
                const uint64_t sum = a._lo64 + b._lo64;
                return Decimal(sum, a._upper | (sum < a._lo64 ? 1u : 0u), Words{});
            }
            if (a._lo64 >= b._lo64) {
                return Decimal(a._lo64 - b._lo64, a._upper, Words{});
            }
            return Decimal(b._lo64 - a._lo64, a._upper ^ UpperSign, Words{});
        }
        return AddSlow(a, b, negateB);
    }

    static Decimal AddSlow(Decimal a, Decimal b, uint32_t negateB);
    static Decimal MultiplySlow(Decimal a, Decimal b);
    static Decimal Divide(Decimal a, Decimal b);
    static Decimal Remainder(Decimal a, Decimal b);
    static int CompareSlow(Decimal a, Decimal b);

    friend struct DecimalAccess;

    // Two words keep a value in two registers: the low 64 bits of the coefficient, then its high 32
    // bits below the flags word (bits 16-23: scale; bit 31: sign, the layout of .NET's flags).
    uint64_t _lo64;
    uint64_t _upper;
};

inline constexpr Decimal Decimal::Zero{};
inline constexpr Decimal Decimal::One{1};
inline constexpr Decimal Decimal::MinusOne{-1};
inline constexpr Decimal Decimal::MaxValue{~0ULL, ~0U, 0};
inline constexpr Decimal Decimal::MinValue{~0ULL, ~0U, 0x80000000u};

std::ostream& operator<<(std::ostream& stream, const Decimal& value);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::Decimal> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const Engine::Decimal& value, FormatContext& ctx) const {
        const std::string text = value.ToString();
        return fmt::formatter<std::string_view>::format(std::string_view(text), ctx);
    }
};
