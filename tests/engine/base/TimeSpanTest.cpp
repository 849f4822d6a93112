/*
 * Pins down the tick arithmetic of TimeSpan: splitting into components, text form, factories,
 * operators and saturation at the 64-bit limits. One tick is 100 ns, so a second is 10^7 ticks.
 * Out-of-range results are clamped to MaxValue or MinValue and NaN becomes zero, with a warning
 * logged. The tests therefore open a LogCapture just before the overflowing calls and inspect it
 * afterwards.
 */
#include "engine/base/TimeSpan.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::TimeSpan;

TEST(TimeSpan, ComponentsTotalsAndText) {
    struct Case {
        int64_t ticks;
        int days, hours, minutes, seconds, milliseconds;
        const char* text;
    };
    // 90061 s is 86400 + 3600 + 60 + 1, one of each unit. In a negative span every nonzero
    // component carries the sign, while the text has a single leading minus. INT64_MIN is the hard
    // case: its magnitude is one tick more than INT64_MAX, so it cannot be negated in 64 bits
    // before formatting.
    const Case cases[] = {
        {3725 * TimeSpan::TicksPerSecond, 0, 1, 2, 5, 0, "01:02:05"},
        {90061 * TimeSpan::TicksPerSecond, 1, 1, 1, 1, 0, "1.01:01:01"},
        {-90061 * TimeSpan::TicksPerSecond - 5'000'000, -1, -1, -1, -1, -500, "-1.01:01:01.5000000"},
        {-90 * TimeSpan::TicksPerSecond, 0, 0, -1, -30, 0, "-00:01:30"},
        {1, 0, 0, 0, 0, 0, "00:00:00.0000001"},
        {0, 0, 0, 0, 0, 0, "00:00:00"},
        {INT64_MAX, 10675199, 2, 48, 5, 477, "10675199.02:48:05.4775807"},
        {INT64_MIN, -10675199, -2, -48, -5, -477, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        const TimeSpan span(c.ticks);
        EXPECT_EQ(span.Ticks(), c.ticks);
        EXPECT_EQ(span.Days(), c.days) << c.text;
        EXPECT_EQ(span.Hours(), c.hours) << c.text;
        EXPECT_EQ(span.Minutes(), c.minutes) << c.text;
        EXPECT_EQ(span.Seconds(), c.seconds) << c.text;
        EXPECT_EQ(span.Milliseconds(), c.milliseconds) << c.text;
        EXPECT_EQ(span.ToString(), c.text);
        EXPECT_EQ(span.TotalSeconds(), static_cast<double>(c.ticks) / 1e7) << c.text;
    }
    const TimeSpan hourish = TimeSpan::FromSeconds(3725);
    EXPECT_EQ(hourish.TotalHours(), 3725.0 / 3600.0);
    EXPECT_EQ(hourish.TotalMinutes(), 3725.0 / 60.0);
    EXPECT_EQ(hourish.TotalMilliseconds(), 3725000.0);
    EXPECT_EQ(TimeSpan::FromSeconds(90061).TotalDays(), 90061.0 / 86400.0);
    EXPECT_EQ(TimeSpan::FromSeconds(-90061).TotalDays(), -90061.0 / 86400.0);
    std::ostringstream stream;
    stream << hourish;
    EXPECT_EQ(stream.str(), "01:02:05");
    EXPECT_EQ(fmt::format("{0}", hourish), "01:02:05");
}

TEST(TimeSpan, ComponentConstructors) {
    EXPECT_EQ(TimeSpan(1, 2, 3).ToString(), "01:02:03");
    // The five-argument form is days, hours, minutes, seconds, milliseconds; 5 ms is 50,000 ticks,
    // printed as seven fraction digits.
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    // Arguments may lie outside their usual range and are carried over: -90 seconds becomes minus
    // one minute thirty, and 25 hours becomes a day and an hour.
    EXPECT_EQ(TimeSpan(0, 0, -90).ToString(), "-00:01:30");
    EXPECT_EQ(TimeSpan(25, 0, 0).ToString(), "1.01:00:00");
    LogCapture log;
    // Far above the limit of 10675199 days, so the result is clamped and exactly one warning is
    // logged.
    EXPECT_EQ(TimeSpan(2147483647, 0, 0, 0, 0), TimeSpan::MaxValue);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
}

TEST(TimeSpan, FactoriesTruncateToTicks) {
    struct Case {
        TimeSpan span;
        int64_t ticks;
    };
    // Fractions of a tick are cut toward zero for both signs: 0.00015 ms is 1.5 ticks and gives 1,
    // its negative gives -1, and 1e-8 s is a tenth of a tick and gives 0.
    const Case cases[] = {
        {TimeSpan::FromTicks(42), 42},
        {TimeSpan::FromSeconds(0.1), 1'000'000},
        {TimeSpan::FromMilliseconds(1.5), 15'000},
        {TimeSpan::FromMinutes(1.5), 900'000'000},
        {TimeSpan::FromHours(-0.5), -18'000'000'000},
        {TimeSpan::FromDays(1), 864'000'000'000},
        // 0.41 * 10^7 is 4099999.9999999995 in double; modern .NET truncates it.
        {TimeSpan::FromSeconds(0.41), 4'099'999},
        {TimeSpan::FromSeconds(1e-8), 0},
        {TimeSpan::FromSeconds(-1e-8), 0},
        {TimeSpan::FromMilliseconds(0.00015), 1},
        {TimeSpan::FromMilliseconds(-0.00015), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.Ticks(), c.ticks);
    }
    LogCapture log;
    EXPECT_EQ(TimeSpan::FromSeconds(NAN), TimeSpan::Zero);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TimeSpan.FromSeconds of NaN; the result is zero"));
    EXPECT_EQ(TimeSpan::FromDays(1e20), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromDays(-1e20), TimeSpan::MinValue);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "TimeSpan overflow in FromDays; the result is saturated to 10675199.02:48:05.4775807"));
    // Doubles of this size are 0.125 apart, so the literal is really ...477.625 ms. In ticks that
    // lies above INT64_MAX, and a plain cast to int64_t would be undefined.
    EXPECT_EQ(TimeSpan::FromMilliseconds(922337203685477.5807), TimeSpan::MaxValue);
}

TEST(TimeSpan, ArithmeticComparisonAndSaturation) {
    const TimeSpan a = TimeSpan::FromSeconds(90);
    const TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ((a + b).Ticks(), 120 * TimeSpan::TicksPerSecond);
    EXPECT_EQ((b - a).ToString(), "-00:01:00");
    EXPECT_EQ((-a).ToString(), "-00:01:30");
    EXPECT_EQ((+a), a);
    EXPECT_EQ((-a).Duration(), a);
    TimeSpan c = a;
    c += b;
    c -= TimeSpan::FromSeconds(20);
    EXPECT_EQ(c, TimeSpan::FromSeconds(100));
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a >= b);
    EXPECT_TRUE(TimeSpan::MinValue < TimeSpan::Zero);
    EXPECT_NE(a, b);

    LogCapture log;
    EXPECT_EQ(TimeSpan::MaxValue + TimeSpan(1), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue - TimeSpan(1), TimeSpan::MinValue);
    EXPECT_EQ(TimeSpan::MinValue + TimeSpan(-1), TimeSpan::MinValue);
    // The positive counterpart of MinValue does not fit, so negation and Duration() both clamp to
    // MaxValue.
    EXPECT_EQ(-TimeSpan::MinValue, TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue.Duration(), TimeSpan::MaxValue);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "TimeSpan overflow in addition; the result is saturated to 10675199.02:48:05.4775807"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "TimeSpan overflow in subtraction; the result is saturated to -10675199.02:48:05.4775808"));
    // One warning for each of the five clamped operations above.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5u);
}
