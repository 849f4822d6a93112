/*
 * Checks a date-time type that counts ticks from the start of year 1: its calendar components,
 * arithmetic, formatting, parsing and current time. Values that cannot be represented do not
 * throw. Bad components give MinValue with an error, out-of-range arithmetic saturates with a
 * warning, and text that does not match gives an empty optional. LogCapture collects those
 * messages so the tests can count them. The current time comes from a provider shared by the whole
 * program, which FakeNow replaces for as long as it lives.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <sstream>

using Engine::DateTime;
using Engine::DayOfWeek;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::TimeSpan;

namespace {

// Restores the system clock however the test ends.
struct FakeNow {
    // The moment is captured by value, so the provider does not depend on this object's own
    // storage.
    explicit FakeNow(DateTime now) {
        DateTime::SetNowProvider([now] { return now; });
    }
    // Passing nullptr brings back the system clock, not an earlier provider, so keep one FakeNow
    // alive at a time.
    ~FakeNow() { DateTime::SetNowProvider(nullptr); }
};

}  // namespace

TEST(DateTime, StorageFormatRoundTrip) {
    const DateTime moment(2024, 3, 9, 23, 59, 59, 700);
    // The storage pattern has no fraction field. The 700 ms are cut off, not rounded up, which is
    // why the value parsed back ends at 59 seconds flat.
    EXPECT_EQ(moment.ToString("yyyyMMddHHmmss"), "20240309235959");
    const auto back = DateTime::ParseExact("20240309235959", "yyyyMMddHHmmss");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, DateTime(2024, 3, 9, 23, 59, 59));
    EXPECT_EQ(DateTime::MinValue.ToString("yyyyMMddHHmmss"), "00010101000000");
    EXPECT_EQ(DateTime::MaxValue.ToString("yyyyMMddHHmmss"), "99991231235959");
    EXPECT_EQ(DateTime().Ticks(), 0);
}

TEST(DateTime, ParseExactStorageFormat) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The pattern takes exactly 14 ASCII digits: 13 or 15 characters, spaces, signs and a trailing
    // newline fail. Each field must also form a real date, so 29 February passes for 2000, which
    // is divisible by 400, and fails for 1900. The last literal is written in two pieces because a
    // hex escape would otherwise swallow the digits that follow it.
    const Case cases[] = {
        {"20240229120000", true},
        {"20230229120000", false},
        {"20000229000000", true},
        {"19000229000000", false},
        {"20241301000000", false},
        {"20240001000000", false},
        {"20240100000000", false},
        {"20240431000000", false},
        {"20240430000000", true},
        {"20240101240000", false},
        {"20240101236000", false},
        {"20240101235960", false},
        {"20240101235959", true},
        {"00000101000000", false},
        {"00010101000000", true},
        {"99991231235959", true},
        {"2024010100000", false},
        {"202401010000000", false},
        {" 20240101000000", false},
        {"20240101000000 ", false},
        {"2024 101000000", false},
        {"+2024010100000", false},
        {"-2024010100000", false},
        {"2024-01-01 00:0", false},
        {"", false},
        {"abcdefghijklmn", false},
        {"2024010100000\n", false},
        {"\xEF\xBC\x92"
         "0240101000000",
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::ParseExact(c.text, "yyyyMMddHHmmss").has_value(), c.valid)
            << '"' << c.text << '"';
    }
    EXPECT_EQ(DateTime::ParseExact("00010101000000", "yyyyMMddHHmmss"), DateTime::MinValue);
    const auto leap = DateTime::ParseExact("20240229123456", "yyyyMMddHHmmss");
    ASSERT_TRUE(leap.has_value());
    EXPECT_EQ(leap->Month(), 2);
    EXPECT_EQ(leap->Day(), 29);
    EXPECT_EQ(leap->Hour(), 12);
    EXPECT_EQ(leap->Minute(), 34);
    EXPECT_EQ(leap->Second(), 56);
}

TEST(DateTime, ComponentsAndKnownTicks) {
    const DateTime d(2024, 12, 31, 13, 45, 30, 250);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 31);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfYear(), 366);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Tuesday);
    EXPECT_EQ(d.Date(), DateTime(2024, 12, 31));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));
    // A day is 864000000000 ticks of 100 ns. 1970-01-01 lies 719162 days after 0001-01-01, and
    // 719162 * 864000000000 = 621355968000000000.
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime::MinValue.DayOfWeek(), DayOfWeek::Monday);
    // One tick short of the first moment of year 10000.
    EXPECT_EQ(DateTime::MaxValue.Ticks(), 3155378975999999999);
    EXPECT_EQ(DateTime(2023, 3, 1).DayOfYear(), 60);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    // A month outside 1..12 has no days; the call gives 0 instead of failing.
    EXPECT_EQ(DateTime::DaysInMonth(2024, 13), 0);
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));

    // Every day of a 400-year cycle converts to its components and back.
    for (int64_t day = 0; day < 146097; day += 7) {
        // 400 years are 400 * 365 + 97 = 146097 days, after which the leap-year pattern repeats.
        // The loop takes each seventh day, starting from day 0.
        const DateTime date(day * TimeSpan::TicksPerDay);
        EXPECT_EQ(DateTime(date.Year(), date.Month(), date.Day()), date) << day;
    }
}

TEST(DateTime, InvalidComponentsLogAndGiveMinValue) {
    LogCapture log;
    // The log must already be captured here, because the constructor itself reports the bad date.
    // The three invalid dates below give one error each, which the final count relies on.
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Invalid date-time 2023-2-29 0:0:0.0; using the minimum date-time"));
    EXPECT_EQ(DateTime(2024, 1, 1, 24, 0, 0), DateTime::MinValue);
    EXPECT_EQ(DateTime(10000, 1, 1), DateTime::MinValue);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3u);
}

TEST(DateTime, AddAndSubtract) {
    const DateTime start(2024, 2, 28, 12, 0, 0);
    struct Case {
        DateTime actual;
        DateTime expected;
    };
    // Adding days, hours or minutes crosses month ends and the leap day like plain time: 28
    // February 12:00 plus 2 days is 1 March. AddSeconds(0.0004) is 0.4 ms and rounds to nothing,
    // while AddTicks(1) keeps its single tick because it takes whole ticks.
    const Case cases[] = {
        {start.AddDays(1), DateTime(2024, 2, 29, 12, 0, 0)},
        {start.AddDays(2), DateTime(2024, 3, 1, 12, 0, 0)},
        {start.AddDays(-0.5), DateTime(2024, 2, 28, 0, 0, 0)},
        {start.AddHours(-13), DateTime(2024, 2, 27, 23, 0, 0)},
        {start.AddMinutes(90), DateTime(2024, 2, 28, 13, 30, 0)},
        {start.AddSeconds(1.5), DateTime(2024, 2, 28, 12, 0, 1, 500)},
        // The double overloads round to whole milliseconds, halves away from zero.
        {start.AddMilliseconds(0.4), start},
        {start.AddMilliseconds(0.5), DateTime(2024, 2, 28, 12, 0, 0, 1)},
        {start.AddMilliseconds(-0.5), DateTime(2024, 2, 28, 11, 59, 59, 999)},
        {start.AddSeconds(0.0004), start},
        {start.AddTicks(1), DateTime(start.Ticks() + 1)},
        {start + TimeSpan::FromHours(12), DateTime(2024, 2, 29)},
        {start - TimeSpan::FromDays(28), DateTime(2024, 1, 31, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        // The message prints seven fraction digits, so a difference of a single tick is visible.
        EXPECT_EQ(c.actual, c.expected) << c.actual.ToString("yyyy-MM-dd HH:mm:ss.fffffff");
    }
    // The same two calendar days are 2 days apart in leap year 2024 and 1 day apart in 2023.
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan::FromDays(2));
    EXPECT_EQ(DateTime(2023, 3, 1) - DateTime(2023, 2, 28), TimeSpan::FromDays(1));
    EXPECT_EQ((DateTime(2024, 1, 1) - DateTime(2024, 1, 1, 0, 0, 1)).ToString(), "-00:00:01");
    DateTime moving = start;
    moving += TimeSpan::FromMinutes(1);
    moving -= TimeSpan::FromSeconds(30);
    EXPECT_EQ(moving, DateTime(2024, 2, 28, 12, 0, 30));
    EXPECT_TRUE(start < moving);
    EXPECT_TRUE(DateTime::MaxValue > moving);
}

TEST(DateTime, OutOfRangeSaturatesAndWarns) {
    LogCapture log;
    EXPECT_EQ(DateTime::MaxValue.AddTicks(1), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MinValue.AddSeconds(-1), DateTime::MinValue);
    EXPECT_EQ(DateTime::MinValue - TimeSpan(1), DateTime::MinValue);
    EXPECT_EQ(DateTime::MaxValue + TimeSpan::MaxValue, DateTime::MaxValue);
    // Subtracting the most negative span moves forward in time, so this one saturates at the upper
    // end.
    EXPECT_EQ(DateTime::MinValue - TimeSpan::MinValue, DateTime::MaxValue);
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1e10), DateTime::MaxValue);
    EXPECT_EQ(DateTime(-5), DateTime::MinValue);
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "DateTime overflow in AddTicks; the result is saturated to 9999-12-31 23:59:59.9999999"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "DateTime overflow in AddTicks; the result is saturated to 0001-01-01 00:00:00.0000000"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "DateTime overflow in Add; the result is saturated to 9999-12-31 23:59:59.9999999"));
    // One warning for each of the seven expectations at the top, including the constructor given
    // negative ticks.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 7u);
    // NaN leaves the date unchanged. This comes after the count, so the count does not depend on
    // what it logs.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(NAN), DateTime(2024, 1, 1));
}

TEST(DateTime, CustomAndStandardFormats) {
    const DateTime d(2024, 3, 9, 23, 59, 59, 700);
    const DateTime noon(2024, 3, 9, 12, 5, 7);
    struct Case {
        DateTime value;
        const char* pattern;
        const char* text;
    };
    // A pattern of one letter is a standard format, so "d" gives the whole short date, and "%d" is
    // needed to get the day number alone. F digits drop trailing zeros, and with a zero fraction
    // the point before them goes too, as in "12:05:07". On the 12-hour clock both noon and
    // midnight show as 12. Quoted or backslashed text is copied as it stands.
    const Case cases[] = {
        {d, "yyyy-MM-dd HH:mm:ss.fff", "2024-03-09 23:59:59.700"},
        {d, "d/M/yy h:mm tt", "9/3/24 11:59 PM"},
        {noon, "h:m:s t", "12:5:7 P"},
        {DateTime(2024, 3, 9, 0, 30, 0), "hh:mm tt", "12:30 AM"},
        {d, "dddd, MMMM d", "Saturday, March 9"},
        {d, "ddd dd MMM", "Sat 09 Mar"},
        {d, "HH:mm:ss.FFF", "23:59:59.7"},
        {noon, "HH:mm:ss.FFF", "12:05:07"},
        {d, "fffffff|FFFFFFF|ff", "7000000|7|70"},
        {d, "'Day' d \"of\" M", "Day 9 of 3"},
        {d, "\\d\\a\\y", "day"},
        {d, "%d", "9"},
        {d, "yyyyy y", "02024 24"},
        {DateTime(2005, 1, 2), "y yy yyy", "5 05 2005"},
        {d, "s", "2024-03-09T23:59:59"},
        {d, "o", "2024-03-09T23:59:59.7000000"},
        {d, "u", "2024-03-09 23:59:59Z"},
        {d, "d", "03/09/2024"},
        {d, "D", "Saturday, 09 March 2024"},
        {d, "T", "23:59:59"},
        {d, "t", "23:59"},
        {d, "G", "03/09/2024 23:59:59"},
        {d, "M", "March 09"},
        {d, "Y", "2024 March"},
        {d, "R", "Sat, 09 Mar 2024 23:59:59 GMT"},
        {d, "g", "03/09/2024 23:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.pattern), c.text) << c.pattern;
    }
    // Without a pattern the result is the same as for "G"; the stream operator and fmt agree with
    // it.
    EXPECT_EQ(d.ToString(), "03/09/2024 23:59:59");
    std::ostringstream stream;
    stream << d;
    EXPECT_EQ(stream.str(), "03/09/2024 23:59:59");
    EXPECT_EQ(fmt::format("[{0}]", d), "[03/09/2024 23:59:59]");
}

TEST(DateTime, ParseExactOtherPatterns) {
    // The fake current time makes the filled-in fields predictable: without it the expected dates
    // would change with the day the test runs.
    const FakeNow now(DateTime(2030, 6, 15, 8, 0, 0));
    struct Case {
        const char* text;
        const char* pattern;
        DateTime expected;  // MinValue: does not parse
    };
    // A time alone takes the whole current date, here 15 June 2030, while "2024" alone means 1
    // January. Two-digit years split into 24 for 2024 and 75 for 1975. Text must agree with
    // itself: 9 March 2024 is a Saturday, so "Friday" fails, and a repeated year must match. fff
    // wants exactly three digits, while FFF accepts fewer.
    const Case cases[] = {
        {"2024-03-09 23:59:59.700", "yyyy-MM-dd HH:mm:ss.fff", DateTime(2024, 3, 9, 23, 59, 59, 700)},
        {"2024-03-09 23:59:59.70", "yyyy-MM-dd HH:mm:ss.fff", DateTime::MinValue},
        {"2024-03-09 23:59:59.7", "yyyy-MM-dd HH:mm:ss.FFF", DateTime(2024, 3, 9, 23, 59, 59, 700)},
        {"9/3/2024", "d/M/yyyy", DateTime(2024, 3, 9)},
        {"09 mar 2024", "dd MMM yyyy", DateTime(2024, 3, 9)},
        {"Saturday, 09 March 2024", "D", DateTime(2024, 3, 9)},
        {"Friday, 09 March 2024", "D", DateTime::MinValue},
        {"11:30 PM", "h:mm tt", DateTime(2030, 6, 15, 23, 30, 0)},
        {"12:15 AM", "hh:mm tt", DateTime(2030, 6, 15, 0, 15, 0)},
        {"13:15 PM", "hh:mm tt", DateTime::MinValue},
        {"24/12/31", "yy/MM/dd", DateTime(2024, 12, 31)},
        {"75/12/31", "yy/MM/dd", DateTime(1975, 12, 31)},
        {"2024", "yyyy", DateTime(2024, 1, 1)},
        {"06-15", "MM-dd", DateTime(2030, 6, 15)},
        {"2024-03-09T23:59:59", "s", DateTime(2024, 3, 9, 23, 59, 59)},
        // Missing date parts: the current year, then the first month and day.
        {"Day 9", "'Day' d", DateTime(2030, 1, 9)},
        {"Day 9", "'Day' dd", DateTime::MinValue},
        {"2024 2024", "yyyy yyyy", DateTime(2024, 1, 1)},
        {"2024 2025", "yyyy yyyy", DateTime::MinValue},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::ParseExact(c.text, c.pattern);
        // MinValue marks a failing row, so this table cannot hold a row that is expected to parse
        // to MinValue.
        if (c.expected == DateTime::MinValue) {
            EXPECT_FALSE(parsed.has_value()) << c.text << " / " << c.pattern;
        } else {
            ASSERT_TRUE(parsed.has_value()) << c.text << " / " << c.pattern;
            EXPECT_EQ(*parsed, c.expected) << c.text << " / " << c.pattern;
        }
    }
}

TEST(DateTime, NowCanBeFakedAndRestored) {
    {
        // The inner scope ends the fake before the system clock is checked below.
        const FakeNow now(DateTime(2031, 1, 2, 3, 4, 5));
        EXPECT_EQ(DateTime::Now(), DateTime(2031, 1, 2, 3, 4, 5));
    }
    // Back on the system clock: the local wall clock of this moment, to the second.
    // The bounds come from the same clock: time() reads a coarse clock that can lag a few milliseconds
    // behind.
    const auto wallSeconds = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    const std::time_t before = wallSeconds();
    const DateTime now = DateTime::Now();
    const std::time_t after = wallSeconds();
    std::tm low{};
    std::tm high{};
    localtime_r(&before, &low);
    localtime_r(&after, &high);
    // std::tm counts years from 1900 and months from 0. It may also report second 60 for a leap
    // second, which is capped at 59 to stay a valid date-time.
    const DateTime lowBound(low.tm_year + 1900, low.tm_mon + 1, low.tm_mday, low.tm_hour, low.tm_min,
                            low.tm_sec > 59 ? 59 : low.tm_sec);
    const DateTime highBound(high.tm_year + 1900, high.tm_mon + 1, high.tm_mday, high.tm_hour, high.tm_min,
                             high.tm_sec > 59 ? 59 : high.tm_sec);
    EXPECT_GE(now, lowBound);
    // Both bounds are cut to whole seconds, while Now keeps its fraction. With both readings in
    // second 5, Now may be 5.9, so the upper bound needs one more second.
    EXPECT_LT(now, highBound + TimeSpan::FromSeconds(1));
    // The system clock keeps the sub-second ticks.
    bool fraction = false;
    // A single reading could fall exactly on a whole second, so the loop allows up to 50 tries
    // before it decides the fraction is missing.
    for (int i = 0; i < 50 && !fraction; ++i) {
        fraction = DateTime::Now().Ticks() % TimeSpan::TicksPerSecond != 0;
    }
    EXPECT_TRUE(fraction);
}
