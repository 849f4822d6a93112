#pragma once
// A local wall-clock date and time in 100-nanosecond ticks since 0001-01-01 00:00:00, with the
// behaviour of .NET's System.DateTime (no time-zone kind: every value is local time). Results outside
// MinValue..MaxValue saturate and log a warning; invalid components log an error and give MinValue.

#include "engine/base/TimeSpan.h"

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    constexpr DateTime() : _ticks(0) {}
    // Ticks outside MinValue..MaxValue saturate and log a warning.
    explicit DateTime(int64_t ticks);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    // The local wall clock, or the provider's time while one is set (tests and the runtime fake time).
    static DateTime Now();
    // nullptr restores the system clock.
    static void SetNowProvider(std::function<DateTime()> provider);

    static bool IsLeapYear(int year);
    // 0 when the year or month is out of range.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const;
    // The double overloads round the amount to the nearest millisecond (halves away from zero), as
    // .NET Framework, Mono and .NET up to 6 do.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const;

    // .NET custom format patterns with the invariant culture: yyyy yy y MM M MMM MMMM dd d ddd dddd
    // HH H hh h mm m ss s f..fffffff F..FFFFFFF tt t, ':' '/', 'quoted' and "quoted" text, \x escapes;
    // a single-letter pattern is a standard format (d D f F g G M o s t T u Y).
    std::string ToString(std::string_view pattern) const;
    // The invariant general format "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const { return ToString("G"); }

    // Exact parsing with the invariant culture and no styles (no white space allowed): "yyyyMMddHHmmss"
    // takes exactly 14 digits with a valid month, day, hour, minute and second. Same specifiers as
    // ToString; nullopt when the text does not match.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

    static const DateTime MinValue;
    static const DateTime MaxValue;

    friend DateTime operator+(DateTime d, TimeSpan span) { return d.Add(span); }
    friend DateTime operator-(DateTime d, TimeSpan span) { return d.Subtract(span); }
    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

    friend constexpr bool operator==(DateTime, DateTime) = default;
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

private:
    struct RawTicks {};
    constexpr DateTime(int64_t ticks, RawTicks) : _ticks(ticks) {}
    DateTime AddRoundedMilliseconds(double value, double scale) const;
    void GetDate(int& year, int& month, int& day) const;

    int64_t _ticks;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTime::RawTicks{}};

std::ostream& operator<<(std::ostream& stream, const DateTime& value);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::DateTime> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const Engine::DateTime& value, FormatContext& ctx) const {
        const std::string text = value.ToString();
        return fmt::formatter<std::string_view>::format(std::string_view(text), ctx);
    }
};
