/*
 * Checks Decimal, a sign, a 96-bit coefficient and a scale of 0 to 28, against fixed tables and
 * then against independent arithmetic. The tables compare text, because the text shows the scale
 * that comparison by value ignores. In the randomised part, RandomDecimals and MakeDecimal build
 * the operands, CoefficientOf takes results apart, and 128-bit integers, decimal128 or a
 * digit-by-digit division say what they should be. The generators start from constant seeds. Tests
 * that overflow or divide by zero hold a LogCapture, since those cases log and carry on.
 */
#include "engine/base/Decimal.h"

#include "engine/base/Culture.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// GCC has decimal floating point on x86-64 only (not on arm64): the checks against decimal128 run where it
// is; the digit-by-digit reference below runs everywhere.
#ifdef _GLIBCXX_USE_DECIMAL_FLOAT
#include <decimal/decimal>
#endif

using Engine::Culture;
using Engine::Decimal;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::RoundingMode;

namespace {

// Builds an operand from text so that its scale is under control: "1.50" keeps scale 2. Text that
// does not parse marks the test as failed but still returns 0, so the remaining checks run.
Decimal D(const char* text) {
    auto value = Decimal::TryParse(text);
    EXPECT_TRUE(value.has_value()) << "does not parse: " << text;
    return value.value_or(Decimal());
}

// 2^96 - 1, the largest coefficient, at scale 0. It is kept as text because the tables compare it
// with ToString.
const char* const Max = "79228162514264337593543950335";
const char* const Min = "-79228162514264337593543950335";

}  // namespace

TEST(Decimal, GameExamples) {
    // The quotient is cut at 28 decimals, and the loss carries on: 900 times it is
    // 299.99999999999999999999999997, not 300, so the next line ends in 97.
    const Decimal third = Decimal(20) / Decimal(60);
    EXPECT_EQ(third.ToString(), "0.3333333333333333333333333333");
    EXPECT_EQ((Decimal(100) + Decimal(900) * third).ToString(), "399.99999999999999999999999997");
    EXPECT_EQ((Decimal(1) / Decimal(3) * Decimal(3)).ToString(), "0.9999999999999999999999999999");
    EXPECT_EQ((Decimal(2) / Decimal(3)).ToString(), "0.6666666666666666666666666667");
    EXPECT_EQ(D("1.50").ToString(), "1.50");
    // A sum takes the larger scale of its operands and a product adds their scales, so trailing
    // zeros stay. An exact quotient such as 10 / 4 grows only as many decimals as it needs.
    EXPECT_EQ((D("1.5") + D("1.50")).ToString(), "3.00");
    EXPECT_EQ((D("1.50") * Decimal(2)).ToString(), "3.00");
    EXPECT_EQ((Decimal(10) / Decimal(4)).ToString(), "2.5");
    EXPECT_EQ((Decimal(1) / Decimal(8)).ToString(), "0.125");
}

TEST(Decimal, ConstructionAndParts) {
    EXPECT_EQ(Decimal().ToString(), "0");
    EXPECT_EQ(Decimal(-5).ToString(), "-5");
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it has no positive counterpart in
    // the same type.
    EXPECT_EQ(Decimal(LLONG_MIN).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(ULLONG_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal(4294967295u).ToString(), "4294967295");
    EXPECT_EQ(Decimal::MaxValue.ToString(), Max);
    EXPECT_EQ(Decimal::MinValue.ToString(), Min);
    EXPECT_EQ(Decimal::One.ToString(), "1");
    EXPECT_EQ(Decimal::MinusOne.ToString(), "-1");

    // 0x075BCD15 is 123456789; scale 3 puts the point three digits from the right, giving
    // 123456.789.
    const Decimal parts = Decimal::FromParts(0x075BCD15u, 0, 0, true, 3);
    EXPECT_EQ(parts.ToString(), "-123456.789");
    EXPECT_EQ(parts.Lo(), 0x075BCD15u);
    EXPECT_EQ(parts.Mid(), 0u);
    EXPECT_EQ(parts.Hi(), 0u);
    EXPECT_EQ(parts.Scale(), 3);
    EXPECT_TRUE(parts.IsNegative());
    const Decimal max = Decimal::FromParts(~0u, ~0u, ~0u, false, 0);
    EXPECT_EQ(max, Decimal::MaxValue);
    EXPECT_EQ(max.Hi(), ~0u);

    LogCapture log;
    // Scale 28 is the last valid one. A larger scale logs an error and gives 0 instead of being
    // clamped.
    EXPECT_EQ(Decimal::FromParts(1, 0, 0, false, 29).ToString(), "0");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Decimal scale 29 is outside 0..28; the value is 0"));
}

TEST(Decimal, ToStringKeepsScaleAndDropsSignOfZero) {
    struct Case {
        uint32_t lo;
        uint32_t mid;
        uint32_t hi;
        bool negative;
        int scale;
        const char* text;
    };
    // Zero keeps its decimals but loses its minus sign, so a negative zero of scale 1 prints
    // "0.0". Small coefficients are padded with zeros up to the scale: 5 at scale 3 is "0.005".
    // The row with only hi set to 1 is 2^64, which shows that the three words are joined as one
    // number.
    const Case cases[] = {
        {150, 0, 0, false, 2, "1.50"},
        {5, 0, 0, false, 3, "0.005"},
        {5, 0, 0, true, 28, "-0.0000000000000000000000000005"},
        {0, 0, 0, false, 2, "0.00"},
        {0, 0, 0, true, 1, "0.0"},
        {0, 0, 0, true, 0, "0"},
        {~0u, ~0u, ~0u, false, 28, "7.9228162514264337593543950335"},
        {0, 0, 1, false, 0, "18446744073709551616"},
        {0x0FFFFFFF, 0x3E250261, 0x204FCE5E, false, 0, "9999999999999999999999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decimal::FromParts(c.lo, c.mid, c.hi, c.negative, c.scale).ToString(), c.text) << c.text;
    }
}

TEST(Decimal, ToStringWithCultureAndStreams) {
    Culture german;
    german.decimalSeparator = ",";
    german.groupSeparator = ".";
    // Only the decimal separator is taken from the culture. The group separator is set as well,
    // yet 1234 is printed without one.
    EXPECT_EQ(D("-1234.50").ToString(german), "-1234,50");
    EXPECT_EQ(D("7").ToString(german), "7");
    EXPECT_EQ(D("0.5").ToString(Culture::Invariant()), "0.5");
    std::ostringstream stream;
    stream << D("2.50");
    EXPECT_EQ(stream.str(), "2.50");
    EXPECT_EQ(fmt::format("({0})", D("-0.10")), "(-0.10)");
}

TEST(Decimal, ArithmeticTable) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // The scale is part of each expected text. When a result has too many digits, one rounding is
    // made at the largest scale that fits: 10 + 0.0000000000000000000000000015 needs 30 digits, so
    // one is dropped and the tie 1.5 goes to the even 2. Exact quotients keep the difference of
    // the scales, as in 7.00 / 2 = 3.50, while inexact ones lose trailing zeros, as in 1 / 81. A
    // remainder takes the sign of the dividend, which comes back unchanged if it is the smaller,
    // so 1 % 2.00 is "1".
    const Case cases[] = {
        {"1.1", '+', "2.2", "3.3"},
        {"1", '-', "1.00", "0.00"},
        {"-1.5", '+', "1.25", "-0.25"},
        {"0.1", '-', "0.35", "-0.25"},
        {"1000000", '+', "0.000001", "1000000.000001"},
        {Max, '-', "1", "79228162514264337593543950334"},
        {Min, '+', "1", "-79228162514264337593543950334"},
        // Sums with more than 29 digits round half to even at the last digit that fits.
        {"1", '+', "0.0000000000000000000000000005", "1.0000000000000000000000000005"},
        {"10", '+', "0.0000000000000000000000000005", "10.000000000000000000000000000"},
        {"10", '+', "0.0000000000000000000000000015", "10.000000000000000000000000002"},
        {"10", '+', "0.0000000000000000000000000025", "10.000000000000000000000000002"},
        {"10", '+', "0.0000000000000000000000000026", "10.000000000000000000000000003"},
        {"10", '-', "0.0000000000000000000000000005", "10.000000000000000000000000000"},
        {"10", '-', "0.0000000000000000000000000015", "9.999999999999999999999999998"},
        {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950334", '+', "0.51", "79228162514264337593543950335"},
        // Rounding up to 2^96 moves one more digit out.
        {"7922816251426433759354395033.5", '+', "0.05", "7922816251426433759354395034"},
        {"0.1", '*', "0.1", "0.01"},
        {"-1.50", '*', "2", "-3.00"},
        {"1.000", '*', "1.000", "1.000000"},
        {"3.3333333333333333333333333333", '*', "3", "10.000000000000000000000000000"},
        {"79228162514264337593543950335", '*', "0.1", "7922816251426433759354395033.5"},
        {"0.0000000001", '*', "0.00000000000000000001", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000001", '*', "0.0000000000000000000000000001", "0"},
        {"0.0000000000000000000000000005", '*', "0.1", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000015", '*', "0.1", "0.0000000000000000000000000002"},
        {"123456789012345678901234.5678", '*', "100000", "12345678901234567890123456780"},
        {"18446744073709551616", '*', "4294967295", "79228162495817593519834398720"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"1", '/', "7", "0.1428571428571428571428571429"},
        {"10", '/', "3", "3.3333333333333333333333333333"},
        {"1000000", '/', "3", "333333.33333333333333333333333"},
        {"-1", '/', "3", "-0.3333333333333333333333333333"},
        {"1", '/', "-8", "-0.125"},
        {"7", '/', "0.5", "14"},
        {"7.00", '/', "2", "3.50"},
        {"6.0", '/', "3", "2.0"},
        {"1.50", '/', "1.5", "1.0"},
        {"1", '/', "0.50", "2"},
        {"5", '/', "0.25", "20"},
        {"1.00", '/', "8", "0.125"},
        {"1", '/', "81", "0.012345679012345679012345679"},
        {"1", '/', "0.0000000000000000000000000016", "625000000000000000000000000"},
        {Max, '/', "3", "26409387504754779197847983445"},
        {Max, '/', Max, "1"},
        {"1", '/', Max, "0"},
        {Max, '/', "10", "7922816251426433759354395033.5"},
        {"2", '/', "79228162514264337593543950335", "0"},
        {"100000000000000000000", '/', "0.3333333333333333333333333333", "300000000000000000000.00000003"},
        {"0.3333333333333333333333333333", '/', "0.1111111111111111111111111111", "3"},
        {"10", '%', "3", "1"},
        {"-10", '%', "3", "-1"},
        {"10", '%', "-3", "1"},
        {"10.5", '%', "3", "1.5"},
        {"1", '%', "2.00", "1"},
        {"5", '%', "2.00", "1.00"},
        {"4", '%', "2", "0"},
        {"1.50", '%', "1.5", "0.00"},
        {"7", '%', "0.3", "0.1"},
        {"0.00", '%', "3", "0.00"},
        {Max, '%', "0.0000000000000000000000000003", "0.0000000000000000000000000000"},
        {Max, '%', "7.0000000000000000000000000001", "5.8681691069390808915208007096"},
    };
    for (const Case& c : cases) {
        const Decimal a = D(c.a);
        const Decimal b = D(c.b);
        Decimal r;
        switch (c.op) {
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            case '*':
                r = a * b;
                break;
            case '/':
                r = a / b;
                break;
            // Any other operator character, in this table '%', lands here.
            default:
                r = a % b;
                break;
        }
        EXPECT_EQ(r.ToString(), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(Decimal, CompoundOperatorsAndUnary) {
    Decimal v = D("2.5");
    v += Decimal(1);
    EXPECT_EQ(v.ToString(), "3.5");
    v -= D("0.25");
    EXPECT_EQ(v.ToString(), "3.25");
    v *= Decimal(4);
    EXPECT_EQ(v.ToString(), "13.00");
    v /= Decimal(2);
    EXPECT_EQ(v.ToString(), "6.50");
    // The remainder is taken on coefficients at the larger scale: 650 % 400 = 250 at scale 2,
    // hence 2.50.
    v %= Decimal(4);
    EXPECT_EQ(v.ToString(), "2.50");
    EXPECT_EQ((-v).ToString(), "-2.50");
    EXPECT_EQ((+v).ToString(), "2.50");
    EXPECT_EQ(Decimal::Abs(D("-3.10")).ToString(), "3.10");
    // Negating zero does set the sign bit, but IsNegative looks at the value and stays false. Code
    // that compares signs must choose between the two.
    EXPECT_TRUE((-Decimal()).SignBit());
    EXPECT_FALSE((-Decimal()).IsNegative());
    EXPECT_TRUE((-Decimal()).IsZero());
}

TEST(Decimal, OverflowSaturatesAndWarns) {
    struct Case {
        Decimal result;
        const char* expected;
        const char* operation;
    };
    // The log has to exist before the table, because the table's initialisers do the overflowing
    // arithmetic.
    LogCapture log;
    // Saturation keeps the sign of the true result. MaxValue + 0.5 already overflows: MaxValue is
    // odd, so the tie rounds up to 2^96. Dividing 1 by the smallest step gives 10^28, which still
    // fits, while 10 gives 10^29, which does not.
    const Case cases[] = {
        {Decimal::MaxValue + Decimal(1), Max, "addition"},
        {Decimal::MaxValue + D("0.5"), Max, "addition"},
        {Decimal::MinValue - Decimal(1), Min, "subtraction"},
        {Decimal::MaxValue * Decimal(2), Max, "multiplication"},
        {Decimal::MaxValue * Decimal(-2), Min, "multiplication"},
        {Decimal::MaxValue * Decimal::MaxValue, Max, "multiplication"},
        {Decimal::MaxValue / D("0.5"), Max, "division"},
        {Decimal::MinValue / D("0.1"), Min, "division"},
        {Decimal(1) / D("0.0000000000000000000000000001"), "10000000000000000000000000000", nullptr},
        {Decimal(10) / D("0.0000000000000000000000000001"), Max, "division"},
        {Decimal::FromFloat(3.4e38f), Max, "FromFloat"},
        {Decimal::FromDouble(-1e29), Min, "FromDouble"},
        {Decimal::FromDouble(INFINITY), Max, "FromDouble"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.ToString(), c.expected);
        if (c.operation != nullptr) {
            const std::string message = std::string("Decimal overflow in ") + c.operation +
                                        "; the result is saturated to " + c.expected;
            EXPECT_TRUE(log.Contains(LogLevel::Warning, message)) << message;
        }
    }
    // Thirteen rows less the one without an operation name, with one warning each.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 12u);
}

TEST(Decimal, DivisionByZeroLogsAndGivesZero) {
    LogCapture log;
    EXPECT_EQ((Decimal(5) / Decimal()).ToString(), "0");
    // A divisor of 0.00 counts as zero whatever its scale, and the message shows both operands
    // with the scale they had.
    EXPECT_EQ((D("1.5") % D("0.00")).ToString(), "0");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Decimal division by zero: 5 / 0; the result is 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Decimal division by zero: 1.5 % 0.00; the result is 0"));
}

TEST(Decimal, ComparisonIsByValue) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Values of different scale must be brought to one scale before they are compared, and that
    // can need more than 96 bits: 7.922816251426433759354395034 at scale 28 has the coefficient
    // 79228162514264337593543950340, which is above 2^96.
    const Case cases[] = {
        {"1.50", "1.5", 0},
        {"1.5", "1.51", -1},
        {"-0", "0.000", 0},
        {"-1", "0.5", -1},
        {"-1.5", "-1.49", -1},
        {"0", "-0.0000000000000000000000000001", 1},
        {Max, Min, 1},
        {Max, "79228162514264337593543950334", 1},
        // Parsing rounds this one to the nearest value that fits: MaxValue.
        {Max, "79228162514264337593543950334.9", 0},
        {"7.9228162514264337593543950335", "7.922816251426433759354395034", -1},
        {"100", "99.99999999999999999999999999", 1},
        {"18446744073709551616", "18446744073709551615", 1},
    };
    for (const Case& c : cases) {
        const Decimal a = D(c.a);
        const Decimal b = D(c.b);
        EXPECT_EQ(Decimal::Compare(a, b), c.expected) << c.a << " vs " << c.b;
        // Swapping the operands must flip the sign of the result, so each row also covers the
        // opposite order.
        EXPECT_EQ(Decimal::Compare(b, a), -c.expected) << c.b << " vs " << c.a;
        EXPECT_EQ(a == b, c.expected == 0) << c.a << " == " << c.b;
        EXPECT_EQ(a != b, c.expected != 0);
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a <= b, c.expected <= 0);
        EXPECT_EQ(a > b, c.expected > 0);
        EXPECT_EQ(a >= b, c.expected >= 0);
    }
    EXPECT_TRUE(Decimal(3) > 2);
    EXPECT_TRUE(2 < Decimal(3));
}

TEST(Decimal, Rounding) {
    struct Case {
        const char* value;
        int digits;
        RoundingMode mode;
        const char* expected;
    };
    // Rounding lowers the scale to the requested digits but does not raise it, so 1.5 to 3 digits
    // stays "1.5" while 2.000 to 1 becomes "2.0". A carry may lengthen the number: 999.95 turns
    // into 1000.0. Only the digits cut off decide, so 1.251 is past the tie and goes to 1.3. The
    // two infinity modes depend on the sign, where ToZero and AwayFromZero treat both signs alike.
    const Case cases[] = {
        {"1.25", 1, RoundingMode::ToEven, "1.2"},
        {"1.35", 1, RoundingMode::ToEven, "1.4"},
        {"1.251", 1, RoundingMode::ToEven, "1.3"},
        {"2.5", 0, RoundingMode::ToEven, "2"},
        {"3.5", 0, RoundingMode::ToEven, "4"},
        {"-2.5", 0, RoundingMode::ToEven, "-2"},
        {"999.95", 1, RoundingMode::ToEven, "1000.0"},
        {"0.995", 2, RoundingMode::ToEven, "1.00"},
        {"1.5", 3, RoundingMode::ToEven, "1.5"},
        {"2.000", 1, RoundingMode::ToEven, "2.0"},
        {"0.3333333333333333333333333333", 27, RoundingMode::ToEven, "0.333333333333333333333333333"},
        {"2.5", 0, RoundingMode::AwayFromZero, "3"},
        {"-2.5", 0, RoundingMode::AwayFromZero, "-3"},
        {"2.49", 0, RoundingMode::AwayFromZero, "2"},
        {"-2.7", 0, RoundingMode::ToZero, "-2"},
        {"2.7", 0, RoundingMode::ToZero, "2"},
        {"-2.1", 0, RoundingMode::ToNegativeInfinity, "-3"},
        {"2.9", 0, RoundingMode::ToNegativeInfinity, "2"},
        {"2.1", 0, RoundingMode::ToPositiveInfinity, "3"},
        {"-2.9", 0, RoundingMode::ToPositiveInfinity, "-2"},
        {"-0.4", 0, RoundingMode::ToEven, "0"},
        {"7.9228162514264337593543950335", 0, RoundingMode::ToEven, "8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decimal::Round(D(c.value), c.digits, c.mode).ToString(), c.expected)
            << c.value << " to " << c.digits;
    }
    EXPECT_EQ(Decimal::Round(D("1.25"), 1).ToString(), "1.2");
    EXPECT_EQ(Decimal::Round(D("2.5")).ToString(), "2");
    EXPECT_EQ(Decimal::Truncate(D("-2.7")).ToString(), "-2");
    EXPECT_EQ(Decimal::Floor(D("-2.1")).ToString(), "-3");
    EXPECT_EQ(Decimal::Floor(D("2.000")).ToString(), "2");
    EXPECT_EQ(Decimal::Ceiling(D("2.1")).ToString(), "3");
    EXPECT_EQ(Decimal::Ceiling(D("-0.5")).ToString(), "0");

    LogCapture log;
    // A negative digit count is moved to 0, so 1.234 becomes 1, and the call reports an error.
    EXPECT_EQ(Decimal::Round(D("1.234"), -1).ToString(), "1");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Decimal.Round: -1 decimals is outside 0..28; using the nearest valid count"));
}

TEST(Decimal, ParseTable) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: does not parse
    };
    // Digits beyond what fits are rounded half to even on the whole remaining text: a final 25
    // gives 2, but a 1 further along breaks the tie and gives 3. Rounding may also push a number
    // out of range, so MaxValue plus .4 parses and plus .5 does not. Too small becomes zero with
    // 28 decimals, too large fails. Commas may stand between integer digits in any grouping, but
    // not first or after the point. One sign form is allowed: leading, trailing or parentheses.
    const Case cases[] = {
        {"1,000", "1000"},
        {" -1.5 ", "-1.5"},
        {"(2)", "-2"},
        {"1e3", "1000"},
        {"1.5-", "-1.5"},
        {"1.5 -", "-1.5"},
        {"abc", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"1..2", nullptr},
        {"\xC2\xA4"
         "5",
         "5"},
        {"-\xC2\xA4"
         "5.25",
         "-5.25"},
        {"5 \xC2\xA4", "5"},
        {"\xC2\xA4\xC2\xA4"
         "5",
         nullptr},
        {"79228162514264337593543950335", Max},
        {"79228162514264337593543950336", nullptr},
        {"79228162514264337593543950335.4", Max},
        {"79228162514264337593543950335.5", nullptr},
        {"1e29", nullptr},
        {"100000000000000000000000000000", nullptr},
        {"1.50", "1.50"},
        {"+1.50", "1.50"},
        {"0.00", "0.00"},
        {"-0", "0"},
        {".5", "0.5"},
        {"5.", "5"},
        {".", nullptr},
        {"1,2,3.4", "123.4"},
        {",5", nullptr},
        {"1.000,5", nullptr},
        {"1.5e-1", "0.15"},
        {"1.50e1", "15.0"},
        {"15E+2", "1500"},
        {"1e", nullptr},
        {"1e+", nullptr},
        {"1e-30", "0.0000000000000000000000000000"},
        {"1e-9999999999", "0.0000000000000000000000000000"},
        {"0e9999999999", "0"},
        {"1e9999999999", nullptr},
        {"- 5", nullptr},
        {"( 5)", nullptr},
        {"(5 )", "-5"},
        {"(5", nullptr},
        {"5)", nullptr},
        {"-(5)", nullptr},
        {"(-5)", nullptr},
        {"--5", nullptr},
        {"-5-", nullptr},
        {"\t\n12\r", "12"},
        {"12 3", nullptr},
        {"0x10", nullptr},
        {"1.0000000000000000000000000000000000", "1.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000250000000001", "0.0000000000000000000000000003"},
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000006", "0.0000000000000000000000000001"},
        {"3.14159265358979323846264338327950288", "3.1415926535897932384626433833"},
        {"12345678901234567890.123456789", "12345678901234567890.123456789"},
        {"7922816251426433759354395033.45", "7922816251426433759354395033.4"},
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
        {"0000123.4500", "123.4500"},
    };
    for (const Case& c : cases) {
        const auto parsed = Decimal::TryParse(c.text);
        if (c.expected == nullptr) {
            // GoogleTest evaluates the streamed message only when the check fails, so the optional
            // is read only if it holds a value.
            EXPECT_FALSE(parsed.has_value()) << '"' << c.text << "\" gave " << parsed->ToString();
        } else {
            ASSERT_TRUE(parsed.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(parsed->ToString(), c.expected) << '"' << c.text << '"';
        }
    }
    // Embedded NUL characters may only trail the number.
    EXPECT_EQ(Decimal::TryParse(std::string_view("5\0\0", 3))->ToString(), "5");
    // The length is given explicitly because a view built from the bare literal would stop at the
    // first NUL and not see the x.
    EXPECT_FALSE(Decimal::TryParse(std::string_view("5\0x", 3)).has_value());
    // The fallback is returned for text that does not parse; without one the result is 0.
    EXPECT_EQ(Decimal::Parse("oops", Decimal(7)).ToString(), "7");
    EXPECT_EQ(Decimal::Parse("oops").ToString(), "0");
    EXPECT_EQ(Decimal::Parse("2.50").ToString(), "2.50");
}

TEST(Decimal, ToStringParsesBack) {
    const char* texts[] = {"0", "0.000", "-1.50", Max, Min, "0.0000000000000000000000000001", "123.456"};
    for (const char* text : texts) {
        const Decimal v = D(text);
        const Decimal back = D(v.ToString().c_str());
        EXPECT_EQ(back.ToString(), v.ToString());
        // Equal text already implies an equal scale for these values, but the stored scale is
        // checked too.
        EXPECT_EQ(back.Scale(), v.Scale());
    }
}

TEST(Decimal, FromFloatKeepsSevenDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    // A float is reduced to seven significant digits before it becomes a Decimal, and trailing
    // zeros go. So 123456789.0f, which a float cannot hold exactly anyway, becomes 123456800, and
    // 16777216 becomes 16777220. The same step hides binary noise in 0.1f * 3.0f. Values too far
    // below 10^-28 give plain 0.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {123456789.0f, "123456800"},
        {1e-30f, "0"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.5f, "1.5"},
        {-2.75f, "-2.75"},
        {100.0f, "100"},
        {0.15f, "0.15"},
        {1e-10f, "0.0000000001"},
        {1e-25f, "0.0000000000000000000000001"},
        {3.0e-28f, "0.0000000000000000000000000003"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345680"},
        {16777216.0f, "16777220"},
        {0.1f * 3.0f, "0.3"},
        {15.0f / 100.0f, "0.15"},
        {7.9e28f, "79000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decimal::FromFloat(c.value).ToString(), c.expected) << c.value;
    }
    LogCapture log;
    // NaN has no nearest value, so it becomes 0 with a warning, while an infinity saturates by its
    // sign.
    EXPECT_EQ(Decimal::FromFloat(NAN).ToString(), "0");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Decimal FromFloat of NaN; the result is 0"));
    EXPECT_EQ(Decimal::FromFloat(-INFINITY).ToString(), Min);
}

TEST(Decimal, FromDoubleKeepsFifteenDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    // With fifteen digits kept, 0.1 + 0.2, which is 0.30000000000000004 as a double, comes out as
    // 0.3. The price is paid by long integers: 123456789012345678 loses its last three digits.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {123456789012345678.0, "123456789012346000"},
        {1e-30, "0"},
        {1.5, "1.5"},
        {-1234.5678, "-1234.5678"},
        {1e15, "1000000000000000"},
        {3.0e-28, "0.0000000000000000000000000003"},
        {7.9e28, "79000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decimal::FromDouble(c.value).ToString(), c.expected) << c.value;
    }
}

TEST(Decimal, ConversionsToBinaryAndInteger) {
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-2.5").ToDouble(), -2.5);
    EXPECT_EQ(D("1.5").ToFloat(), 1.5f);
    EXPECT_EQ(Decimal::MaxValue.ToDouble(), 79228162514264337593543950335.0);

    struct Case {
        const char* value;
        long long expected;
    };
    // The fraction is cut toward zero before the range is judged, so 9223372036854775807.99 still
    // converts without overflow.
    const Case cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"9223372036854775807.99", LLONG_MAX},
        {"0.0000000000000000000000000001", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D(c.value).ToInt64(), c.expected) << c.value;
    }
    LogCapture log;
    // One above LLONG_MAX is enough to saturate; both directions log the limit that was used.
    EXPECT_EQ(D("9223372036854775808").ToInt64(), LLONG_MAX);
    EXPECT_EQ(Decimal::MinValue.ToInt64(), LLONG_MIN);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Decimal overflow in ToInt64; the result is saturated to 9223372036854775807"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Decimal overflow in ToInt64; the result is saturated to -9223372036854775808"));
}

TEST(Decimal, ConstantsAreConstantExpressions) {
    // These are checked while compiling, so a constructor or accessor that stops being constexpr
    // breaks the build instead of failing at run time.
    static_assert(Decimal::Zero.IsZero());
    static_assert(Decimal::MaxValue.Hi() == 0xFFFFFFFFu);
    static_assert(Decimal::MinValue.IsNegative());
    static_assert(Decimal(-7).IsNegative());
    static_assert(Decimal::Abs(Decimal(-7)).Lo() == 7);
    constexpr Decimal price = 250;
    static_assert(price.Lo() == 250 && price.Scale() == 0);
    SUCCEED();
}

// Randomised cross-checks. Two independent peers: 128-bit integers where every result is exact, and
// GCC's decimal128 (34 digits, correctly rounded) where its digits decide the 28-29 digit result.
namespace {

// The __extension__ keyword keeps pedantic builds from warning about the non-standard 128-bit
// type.
__extension__ typedef unsigned __int128 U128;

// Joins the three words into one integer. Hi and Mid are widened before the shift, as shifting a
// 32-bit value by 32 or more is undefined. The sign and scale are left out, so callers must check
// them separately.
U128 CoefficientOf(Decimal v) {
    return (static_cast<U128>(v.Hi()) << 64) | (static_cast<U128>(v.Mid()) << 32) | v.Lo();
}

// Splits the integer into words of 32 bits. The coefficient must be below 2^96: higher bits are
// dropped by the casts without any sign of it. The scale must be 0 to 28.
Decimal MakeDecimal(U128 coefficient, int scale, bool negative) {
    return Decimal::FromParts(static_cast<uint32_t>(coefficient), static_cast<uint32_t>(coefficient >> 32),
                              static_cast<uint32_t>(coefficient >> 64), negative, scale);
}

// Zero or a negative n gives 1. 10^38 is the largest power that fits 128 bits; beyond it the
// product wraps around.
U128 Pow10U(int n) {
    U128 p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

// Source of random operands. Every draw advances the one generator, so adding or moving a call
// changes the operands that come after it.
class RandomDecimals {
public:
    explicit RandomDecimals(uint64_t seed) : _rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    bool Bool() { return (_rng() & 1) != 0; }

    // A coefficient with `digits` digits, below 2^96.
    U128 Coefficient(int digits) {
        // The first digit is 1 to 9, so the length is exact and the value is not zero. With 29
        // digits the number can still pass 2^96 - 1, and then a new one is drawn. At most 29
        // digits may be asked for, since the smallest 30-digit number is already too large and the
        // loop would not end.
        const U128 max = (static_cast<U128>(1) << 96) - 1;
        for (;;) {
            U128 v = 0;
            for (int i = 0; i < digits; ++i) {
                v = v * 10 + static_cast<unsigned>(i == 0 ? Int(1, 9) : Int(0, 9));
            }
            if (v <= max) {
                return v;
            }
        }
    }
    // Draws the length first, then a coefficient of that length, so short numbers turn up as often
    // as long ones. Drawing the coefficient evenly would give nearly only long ones.
    Decimal Value(int maxDigits, int maxScale) {
        const int digits = Int(1, maxDigits);
        return MakeDecimal(Coefficient(digits), Int(0, maxScale), Bool());
    }

private:
    std::mt19937_64 _rng;
};

#ifdef _GLIBCXX_USE_DECIMAL_FLOAT
using std::decimal::decimal128;

// Zero counts as one digit.
int DigitCount(U128 v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// 2^64 does not fit unsigned long long, so it is made as the largest such value plus 1. Its 20
// digits are exact in decimal128.
decimal128 TwoPow64() {
    return decimal128(~0ULL) + decimal128(1ULL);
}
decimal128 TwoPow96() {
    return TwoPow64() * decimal128(4294967296ULL);
}
// Made directly from an exponent, so negative powers such as 10^-28 are exact too.
decimal128 Pow10D(int n) {
    return std::decimal::make_decimal128(1LL, n);
}
decimal128 Abs(decimal128 v) {
    return v < decimal128(0) ? -v : v;
}

// The coefficient goes over in two halves, high * 2^64 + low, because the constructor takes 64-bit
// integers. At most 29 digits are needed, so the conversion is exact within the 34 that decimal128
// has.
decimal128 ToD128(Decimal v) {
    const U128 c = CoefficientOf(v);
    decimal128 r = decimal128(static_cast<unsigned long long>(c >> 64)) * TwoPow64() +
                   decimal128(static_cast<unsigned long long>(c));
    r *= Pow10D(-v.Scale());
    return v.SignBit() ? -r : r;
}

// `exact` is the exact result; the decimal result must be it rounded half to even at the largest scale
// up to `natural` (at most 28) whose rounded coefficient fits 96 bits.
::testing::AssertionResult IsRoundedExact(decimal128 exact, Decimal r, int natural) {
    // The limit is 2^96 - 0.5. From there on rounding reaches 2^96, since 2^96 - 1 is odd and its
    // tie goes up, and that coefficient no longer fits.
    const decimal128 limit = TwoPow96() - std::decimal::make_decimal128(5LL, -1);
    int s = std::min(natural, Decimal::MaxScale);
    // Finds the one scale the result must have. For 10 + 0.0000000000000000000000000005 the
    // coefficient at scale 28 is about 10^29, which is over the limit, so the scale falls to 27.
    while (s >= 0 && Abs(exact) * Pow10D(s) >= limit) {
        --s;
    }
    if (s < 0) {
        return ::testing::AssertionFailure() << "test generated an overflow";
    }
    if (r.Scale() != s) {
        return ::testing::AssertionFailure()
               << r.ToString() << " has scale " << r.Scale() << ", expected " << s;
    }
    const decimal128 twice = Abs(exact - ToD128(r)) * decimal128(2);
    const decimal128 unit = Pow10D(-s);
    // The error is doubled so that it can be compared with one whole unit of the last digit. Less
    // than a unit is the nearest value; exactly a unit is a tie, accepted only if the last
    // coefficient is even.
    if (twice < unit || (twice == unit && (r.Lo() & 1) == 0)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << r.ToString() << " is not the half-even rounding at scale " << s;
}

#endif

}  // namespace

TEST(DecimalCrossCheck, AddSubtractMultiplyAgainstInt128) {
    __extension__ typedef __int128 I128;
    RandomDecimals random(20240601);
    for (int i = 0; i < 4000; ++i) {
        // Twelve digits and scale 8 keep each aligned operand below 10^20 and the product below
        // 10^24. That is well under 2^96, so no result needs rounding and the integers give the
        // exact answer.
        const Decimal a = MakeDecimal(random.Coefficient(random.Int(1, 12)), random.Int(0, 8), random.Bool());
        const Decimal b = MakeDecimal(random.Coefficient(random.Int(1, 12)), random.Int(0, 8), random.Bool());
        const int n = std::max(a.Scale(), b.Scale());
        // Both operands are brought to the larger scale n, so 1.5 and 0.25 become 150 and 25 and
        // can be added, subtracted and compared as integers.
        const I128 x = static_cast<I128>(CoefficientOf(a) * Pow10U(n - a.Scale())) * (a.SignBit() ? -1 : 1);
        const I128 y = static_cast<I128>(CoefficientOf(b) * Pow10U(n - b.Scale())) * (b.SignBit() ? -1 : 1);
        struct Expected {
            Decimal actual;
            I128 value;
            int scale;
        };
        const I128 product =
            static_cast<I128>(CoefficientOf(a) * CoefficientOf(b)) * (a.SignBit() != b.SignBit() ? -1 : 1);
        const Expected expectations[] = {
            {a + b, x + y, n},
            {a - b, x - y, n},
            {a * b, product, a.Scale() + b.Scale()},
        };
        for (const Expected& e : expectations) {
            const U128 magnitude = static_cast<U128>(e.value < 0 ? -e.value : e.value);
            ASSERT_EQ(CoefficientOf(e.actual), magnitude) << a << " " << b;
            ASSERT_EQ(e.actual.Scale(), e.scale) << a << " " << b;
            // The sign is compared for non-zero results only.
            if (magnitude != 0) {
                ASSERT_EQ(e.actual.IsNegative(), e.value < 0) << a << " " << b;
            }
        }
        const int expectedOrder = x < y ? -1 : (x > y ? 1 : 0);
        ASSERT_EQ(Decimal::Compare(a, b), expectedOrder) << a << " " << b;
    }
}

TEST(DecimalCrossCheck, ExactDivisionAndRemainderAgainstInt128) {
    RandomDecimals random(77);
    for (int i = 0; i < 4000; ++i) {
        // a = b * k exactly, so the quotient is k at the natural scale.
        const U128 cb = random.Coefficient(random.Int(1, 14));
        // Two factors of at most 14 digits give at most 28, and the scales add up to at most 20,
        // so the dividend can be built without loss.
        const U128 ck = random.Coefficient(random.Int(1, 14));
        const int sb = random.Int(0, 10);
        const int sk = random.Int(0, 10);
        const bool nb = random.Bool();
        const bool nk = random.Bool();
        // The dividend is negative when the signs of divisor and quotient differ, which leaves the
        // quotient with the sign nk.
        const Decimal a = MakeDecimal(cb * ck, sb + sk, nb != nk);
        const Decimal b = MakeDecimal(cb, sb, nb);
        const Decimal q = a / b;
        ASSERT_EQ(CoefficientOf(q), ck) << a << " / " << b;
        ASSERT_EQ(q.Scale(), sk) << a << " / " << b;
        ASSERT_EQ(q.IsNegative(), nk) << a << " / " << b;

        // The remainder at the larger scale, with the sign of the dividend.
        const Decimal x = random.Value(16, 10);
        const Decimal y = random.Value(16, 10);
        const int s = std::max(x.Scale(), y.Scale());
        // Sixteen digits moved by at most ten places stay below 10^26, so neither aligned value
        // overflows.
        const U128 mx = CoefficientOf(x) * Pow10U(s - x.Scale());
        const U128 my = CoefficientOf(y) * Pow10U(s - y.Scale());
        const Decimal r = x % y;
        // A dividend smaller than the divisor is returned as it came, with its own scale: 1 % 2.00
        // is "1" and not "1.00".
        if (mx < my) {
            ASSERT_EQ(r.ToString(), x.ToString()) << x << " % " << y;
        } else {
            ASSERT_EQ(CoefficientOf(r), mx % my) << x << " % " << y;
            ASSERT_EQ(r.Scale(), s) << x << " % " << y;
            ASSERT_EQ(r.SignBit(), x.SignBit()) << x << " % " << y;
        }
    }
}

TEST(DecimalCrossCheck, TextRoundTripKeepsCoefficientAndScale) {
    RandomDecimals random(99);
    for (int i = 0; i < 4000; ++i) {
        // These limits cover the whole range of the type. The sign bit can be compared directly,
        // because a drawn coefficient is not zero.
        const Decimal v = random.Value(29, 28);
        const auto back = Decimal::TryParse(v.ToString());
        ASSERT_TRUE(back.has_value()) << v;
        ASSERT_EQ(CoefficientOf(*back), CoefficientOf(v)) << v;
        ASSERT_EQ(back->Scale(), v.Scale()) << v;
        ASSERT_EQ(back->SignBit(), v.SignBit()) << v;
    }
}

#ifdef _GLIBCXX_USE_DECIMAL_FLOAT
TEST(DecimalCrossCheck, RoundedAddAndMultiplyAgainstDecimal128) {
    RandomDecimals random(31337);
    for (int i = 0; i < 4000; ++i) {
        // Sums whose exact value has at most 33 digits, so decimal128 holds it exactly.
        Decimal a;
        Decimal b;
        int n;
        // Alignment adds n minus the own scale in digits. A 29-digit integer beside an operand of
        // scale 10 would need 39, so the pair is drawn again. Stopping at 33 leaves room for a
        // carry into the 34th digit.
        do {
            a = random.Value(29, 28);
            b = random.Value(29, 28);
            n = std::max(a.Scale(), b.Scale());
        } while (DigitCount(CoefficientOf(a)) + n - a.Scale() > 33 ||
                 DigitCount(CoefficientOf(b)) + n - b.Scale() > 33);
        ASSERT_TRUE(IsRoundedExact(ToD128(a) + ToD128(b), a + b, n)) << a << " + " << b;
        ASSERT_TRUE(IsRoundedExact(ToD128(a) - ToD128(b), a - b, n)) << a << " - " << b;

        // Products of at most 34 digits.
        const int da = random.Int(1, 29);
        const Decimal c = MakeDecimal(random.Coefficient(da), random.Int(0, 28), random.Bool());
        // The lengths add up to at most 34: if the first factor has 29 digits, the second gets no
        // more than 5.
        const Decimal d = MakeDecimal(random.Coefficient(random.Int(1, std::min(29, 34 - da))),
                                      random.Int(0, 28), random.Bool());
        if (Abs(ToD128(c) * ToD128(d)) >= TwoPow96() - std::decimal::make_decimal128(5LL, -1)) {
            continue;  // beyond the range: covered by the saturation tests
        }
        const Decimal p = c * d;
        // Here both coefficients fit 32 bits, so their product is below 2^64, about 1.8 * 10^19.
        // At scale 48 or more that is under half of 10^-28 and rounds to zero. The result is a
        // plain 0 with no decimals, which the general rule below would not expect.
        if ((c.Hi() | c.Mid() | d.Hi() | d.Mid()) == 0 && c.Scale() + d.Scale() > 47) {
            ASSERT_EQ(p.ToString(), "0") << c << " * " << d;
            continue;
        }
        ASSERT_TRUE(IsRoundedExact(ToD128(c) * ToD128(d), p, c.Scale() + d.Scale())) << c << " * " << d;
    }
}

TEST(DecimalCrossCheck, InexactDivisionAgainstDecimal128) {
    RandomDecimals random(4242);
    const decimal128 twoPow96 = TwoPow96();
    const decimal128 tolerance = Pow10D(-32);
    LogCapture log;  // the quotients beyond the range saturate with a warning
    for (int i = 0; i < 4000; ++i) {
        const Decimal a = random.Value(29, 28);
        // Every fourth divisor is a small integer, so short divisors are met far more often than
        // random lengths would give.
        const Decimal b = i % 4 == 0 ? MakeDecimal(random.Coefficient(random.Int(1, 3)), 0, random.Bool())
                                     : random.Value(29, 28);
        const Decimal r = a / b;
        const U128 ca = CoefficientOf(a);
        const U128 cb = CoefficientOf(b);
        const int natural = a.Scale() - b.Scale();
        // The division comes out even at the natural scale. If that scale is negative, the
        // quotient still needs zeros added, and the case is left to the digit-by-digit comparison.
        if (ca % cb == 0) {
            if (natural >= 0) {
                ASSERT_EQ(CoefficientOf(r), ca / cb) << a << " / " << b;
                ASSERT_EQ(r.Scale(), natural) << a << " / " << b;
            }
            continue;
        }
        const decimal128 q = ToD128(a) / ToD128(b);
        const decimal128 absQ = Abs(q);
        // The largest scale whose integer quotient fits 96 bits; skip when decimal128 cannot decide it.
        int s = Decimal::MaxScale;
        bool decided = true;
        decimal128 scaled;
        for (; s >= 0; --s) {
            scaled = absQ * Pow10D(s);
            // The quotient itself is rounded to 34 digits, so a value within one part in 10^32 of
            // 2^96 could lie on either side. Clearly below ends the search, clearly above tries a
            // smaller scale, and anything between is marked undecided.
            if (scaled < twoPow96 * (decimal128(1) - tolerance)) {
                break;
            }
            if (scaled <= twoPow96 * (decimal128(1) + tolerance)) {
                decided = false;
                break;
            }
        }
        // Not even the whole part fits 96 bits, so the result must be the limit on the side of the
        // quotient's sign.
        if (decided && s < 0) {
            ASSERT_EQ(r, q < decimal128(0) ? Decimal::MinValue : Decimal::MaxValue) << a << " / " << b;
            continue;
        }
        if (!decided || s < std::max(natural, 0)) {
            continue;
        }
        if (scaled >= twoPow96 - decimal128(1)) {
            continue;  // rounding could carry into 2^96: covered by the table tests
        }
        // The scale may be smaller than s because trailing zeros are removed: for 1 / 81 the limit
        // is 28, but the 28th digit is 0 and the result has scale 27.
        ASSERT_LE(r.Scale(), s) << a << " / " << b << " = " << r;
        if (r.Scale() > 0) {
            ASSERT_NE(CoefficientOf(r) % 10, 0u) << "trailing zero left in " << a << " / " << b << " = " << r;
        }
        const decimal128 twice = Abs(q - ToD128(r)) * decimal128(2);
        // The unit belongs to scale s, where the rounding took place, not to the scale left after
        // the zeros went. The slack allows for the error in decimal128's quotient.
        const decimal128 unit = Pow10D(-s);
        const decimal128 slack = absQ * Pow10D(-32);
        ASSERT_FALSE(twice > unit + slack) << a << " / " << b << " = " << r << " is not rounded to nearest";
        if (twice >= unit - slack) {
            continue;  // a tie within decimal128's own rounding: undecidable here
        }
        ASSERT_EQ(q < decimal128(0), r.SignBit()) << a << " / " << b;
    }
}
#endif

TEST(Culture, LocalesEnvironmentAndCurrent) {
    const auto c = Culture::FromLocale("C");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->decimalSeparator, ".");
    EXPECT_EQ(c->groupSeparator, ",");
    // An unknown locale name gives an empty optional, and FromEnvironment turns the same case into
    // the invariant culture below.
    EXPECT_FALSE(Culture::FromLocale("xx_NOWHERE.UTF-8").has_value());
    EXPECT_EQ(Culture::Invariant(), Culture());

    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate what getenv returned. After that the
    // pointer only tells whether the variable was set.
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment(), Culture::Invariant());
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().decimalSeparator, ".");
    // A variable that was not set is removed again, since an empty value is not the same as a
    // missing one.
    if (saved != nullptr) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }

    // The current culture outlives this test, so the old one is kept and put back at the end for
    // whatever runs next.
    const Culture previous = Culture::Current();
    Culture comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = " ";
    Culture::SetCurrent(comma);
    EXPECT_EQ(Culture::Current().decimalSeparator, ",");
    EXPECT_EQ(D("12.75").ToString(Culture::Current()), "12,75");
    Culture::SetCurrent(previous);
    EXPECT_EQ(Culture::Current(), previous);
}

// The division rule written the slow, obvious way: one quotient digit at a time while the coefficient
// fits 96 bits and the scale stays at most 28, then half-to-even on the remainder, then the trailing
// zeros of an inexact quotient go. Any faster division must give exactly these coefficients and scales.
namespace {

// When overflow is true, coefficient and scale are just 0 and must not be used.
struct ReferenceQuotient {
    U128 coefficient;
    int scale;
    bool overflow;
};

// Removes trailing zeros down to scale 0: 3500 at scale 3 becomes 35 at scale 1. Zeros of a whole
// number stay, because the scale cannot go below 0. A zero quotient ends as plain 0.
ReferenceQuotient StripReference(U128 q, int scale) {
    while (scale > 0 && q % 10 == 0) {
        q /= 10;
        --scale;
    }
    return {q, scale, false};
}

// Divides n at scale sa by d at scale sb. The divisor must not be zero and both coefficients must
// be below 2^96. For 1.00 / 8, 100 / 8 gives 12 with remainder 4 at scale 2; the next digit is 40
// / 8 = 5, so the answer is 125 at scale 3. The sign is handled by the caller.
ReferenceQuotient ReferenceDivide(U128 n, int sa, U128 d, int sb) {
    const U128 max = (static_cast<U128>(1) << 96) - 1;
    U128 q = n / d;
    U128 r = n % d;
    int scale = sa - sb;
    if (r == 0) {
        // An even division keeps its scale, but a negative scale has to be worked off by adding
        // zeros: 6 / 0.2 is 3 at scale -1, which becomes 30 at scale 0.
        for (; scale < 0; ++scale) {
            if (q > max / 10) {
                return {0, 0, true};
            }
            q *= 10;
        }
        return {q, scale, false};
    }
    while (scale < Decimal::MaxScale) {
        // d < 2^96, so 10 * r fits 128 bits.
        const U128 t = r * 10;
        // The first test keeps q * 10 from being taken when it is sure to be too large, and uses
        // max + 1 to say so. If q equals max / 10, the new digit decides, and the comparison below
        // catches it.
        const U128 next = q > max / 10 ? max + 1 : q * 10 + t / d;
        if (next > max) {
            // The old quotient, remainder and scale are kept, so rounding starts from the last
            // digit that fitted.
            break;
        }
        q = next;
        r = t % d;
        ++scale;
        if (r == 0) {
            // The digits ended while the scale was still negative. 5 / 0.25 starts at scale -2
            // with quotient 0, reaches 2 at scale -1, and needs one zero to become 20.
            for (; scale < 0; ++scale) {
                if (q > max / 10) {
                    return {0, 0, true};
                }
                q *= 10;
            }
            return {q, scale, false};
        }
    }
    // The coefficient is full, yet digits of the whole part are still missing, so the quotient is
    // beyond the range.
    if (scale < 0) {
        return {0, 0, true};
    }
    // Comparing r with d - r tells whether the remainder is over half of the divisor without
    // doubling it. For 2 / 3 the final remainder 2 exceeds 1, so the last digit goes up to 7. On a
    // tie only an odd quotient is raised.
    const U128 rest = d - r;
    if (r > rest || (r == rest && (q & 1) != 0)) {
        if (++q > max) {
            // The carry reached 2^96, so one decimal is given up to make room. At scale 0 there is
            // none to give, and the result overflows.
            if (--scale < 0) {
                return {0, 0, true};
            }
            // 2^96 / 10 = ...033.6 rounds up.
            q = (static_cast<U128>(1) << 96) / 10 + 1;
        }
    }
    return StripReference(q, scale);
}

::testing::AssertionResult SameAsReference(Decimal a, Decimal b) {
    // The parts are compared one by one, because == would accept 2.5 for 2.50. The sign bit must
    // match even for a quotient rounded to zero.
    const Decimal actual = a / b;
    const ReferenceQuotient e = ReferenceDivide(CoefficientOf(a), a.Scale(), CoefficientOf(b), b.Scale());
    const bool negative = a.SignBit() != b.SignBit();
    if (e.overflow) {
        // Saturated results carry the sign of the true quotient and have scale 0.
        const Decimal saturated = negative ? Decimal::MinValue : Decimal::MaxValue;
        if (CoefficientOf(actual) == CoefficientOf(saturated) && actual.Scale() == 0 &&
            actual.SignBit() == negative) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << a << " / " << b << " = " << actual << ", expected saturation";
    }
    if (CoefficientOf(actual) == e.coefficient && actual.Scale() == e.scale && actual.SignBit() == negative) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << a << " / " << b << " = " << actual << " (scale " << actual.Scale() << "), expected "
           << MakeDecimal(e.coefficient, e.scale, negative) << " (scale " << e.scale << ")";
}

}  // namespace

TEST(DecimalCrossCheck, DivisionMatchesDigitByDigitReference) {
    const U128 max = (static_cast<U128>(1) << 96) - 1;
    // Fixed edges first: extremes of coefficient and scale, powers of ten, carries into 2^96.
    const U128 edges[] = {1,
                          2,
                          3,
                          5,
                          7,
                          9,
                          10,
                          11,
                          99,
                          100,
                          999999,
                          1000000,
                          4294967295u,
                          4294967296u,
                          1ULL << 63,
                          (1ULL << 63) + 1,
                          ~0ULL - 1,
                          ~0ULL,
                          static_cast<U128>(~0ULL) + 1,
                          Pow10U(19),
                          Pow10U(19) - 1,
                          Pow10U(28),
                          Pow10U(28) + 1,
                          max / 10,
                          max / 10 + 1,
                          max / 2,
                          max - 1,
                          max};
    LogCapture log;  // quotients beyond the range saturate with a warning
    // 28 * 28 coefficient pairs with 5 * 4 scale pairs make 15680 divisions. The divisors are
    // negative, so each quotient must come out with its sign bit set. Zero is left out of the
    // edges, because the reference cannot divide by it.
    for (const U128 x : edges) {
        for (const U128 y : edges) {
            for (const int sa : {0, 1, 14, 27, 28}) {
                for (const int sb : {0, 1, 14, 28}) {
                    ASSERT_TRUE(SameAsReference(MakeDecimal(x, sa, false), MakeDecimal(y, sb, true)));
                }
            }
        }
    }
    RandomDecimals random(8675309);
    for (int i = 0; i < 300000; ++i) {
        Decimal a;
        Decimal b;
        // The six kinds of operands take turns, 50000 of each.
        switch (i % 6) {
            case 0:  // money: up to 18 digits over counts, rates and percentages
                a = random.Value(18, 4);
                b = random.Value(9, 4);
                break;
            case 1:  // anything
                a = random.Value(29, 28);
                b = random.Value(29, 28);
                break;
            case 2:  // wide dividends over 64-bit divisors
                a = random.Value(29, 28);
                b = random.Value(19, 28);
                break;
            case 3: {  // halves and tenths at the last digit: ties that round to even
                // The coefficient ends in 5, so dividing by 10 leaves 5 and dividing by 2 leaves
                // 1, half of the divisor both times. At scale 28 no further digit is allowed and
                // this is a true tie; at lower scales the division can go on and come out even.
                const U128 c = random.Coefficient(random.Int(20, 27)) * 10 + 5;
                a = MakeDecimal(c, random.Int(24, 28), random.Bool());
                b = random.Bool() ? Decimal(10) : Decimal(2);
                break;
            }
            case 4:  // powers of ten and small divisors
                a = random.Value(29, 28);
                // 10^27 is the largest power drawn here, which fits a coefficient with room to
                // spare.
                b = MakeDecimal(
                    random.Bool() ? Pow10U(random.Int(0, 27)) : random.Coefficient(random.Int(1, 2)),
                    random.Int(0, 28), random.Bool());
                break;
            default:  // quotients that end near 2^96 and negative natural scales
                // At most 20 digits are taken off 2^96 - 1, so the dividend stays close to the
                // limit. Its scale is at most 6 against up to 28 for the divisor, so the starting
                // scale can be as low as -28 and many of these quotients saturate.
                a = MakeDecimal(max - random.Coefficient(random.Int(1, 20)), random.Int(0, 6), random.Bool());
                b = random.Value(12, 28);
                break;
        }
        ASSERT_TRUE(SameAsReference(a, b));
    }
}
