#pragma once
// A signed time interval in 100-nanosecond ticks, with the behaviour of .NET's System.TimeSpan.
// Results beyond the 64-bit tick range saturate at MinValue/MaxValue and log a warning.

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace Engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() : _ticks(0) {}
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
    // Component constructors as .NET's; an out-of-range total saturates and logs a warning.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // As modern .NET (Core 3.0 and later): value times the ticks per unit, truncated toward zero to a
    // whole tick (no rounding to milliseconds). NaN gives zero and out-of-range values saturate, both
    // with a warning.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return _ticks; }
    // Components carry the sign of the span: -90 s has Minutes() == -1 and Seconds() == -30.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }

    // Modern .NET divides by the ticks per unit (older versions multiplied by the reciprocal).
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // The absolute value (MinValue saturates to MaxValue).
    TimeSpan Duration() const;

    // "[-][d.]hh:mm:ss[.fffffff]", the constant ("c") format of .NET.
    std::string ToString() const;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan v);
    friend constexpr TimeSpan operator+(TimeSpan v) { return v; }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    int64_t _ticks;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

std::ostream& operator<<(std::ostream& stream, const TimeSpan& value);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::TimeSpan> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const Engine::TimeSpan& value, FormatContext& ctx) const {
        const std::string text = value.ToString();
        return fmt::formatter<std::string_view>::format(std::string_view(text), ctx);
    }
};
