/*
 * Turns time components, fractional units and sums into 64-bit counts of 100 ns ticks, and prints
 * them as text. Doubles go through Interval and whole components through FromUnits. Both of these
 * and the operators detect a total outside the tick range before it can wrap, and hand it to
 * Saturate, which logs and returns the nearer limit. The log message prints that limit with
 * ToString, which therefore must not depend on anything that saturates.
 */
#include "engine/base/TimeSpan.h"

#include "engine/base/Log.h"

#include <cmath>
#include <ostream>

namespace Engine {

namespace {

TimeSpan Saturate(bool negative, const char* operation) {
    const TimeSpan result = negative ? TimeSpan::MinValue : TimeSpan::MaxValue;
    Log::WarningFormat("TimeSpan overflow in {0}; the result is saturated to {1}", operation, result);
    return result;
}

// Multiplies in double and truncates toward zero, as .NET Core's TimeSpan.Interval does.
TimeSpan Interval(double value, double ticksPerUnit, const char* operation) {
    if (std::isnan(value)) {
        Log::WarningFormat("TimeSpan.{0} of NaN; the result is zero", operation);
        return TimeSpan::Zero;
    }
    const double ticks = value * ticksPerUnit;
    // 2^63 itself is MaxValue, as in .NET; anything beyond saturates.
    constexpr double Limit = 9223372036854775808.0;
    // Both infinities end here as well. Exactly -2^63 passes, because it is a valid tick count,
    // MinValue. The test has to precede the cast below, since converting a double outside the
    // int64_t range is undefined.
    if (ticks > Limit || ticks < -Limit) {
        return Saturate(ticks < 0, operation);
    }
    if (ticks == Limit) {
        return TimeSpan::MaxValue;
    }
    return TimeSpan(static_cast<int64_t>(ticks));
}

// Whole seconds or milliseconds as ticks, saturating outside the tick range.
TimeSpan FromUnits(int64_t units, int64_t ticksPerUnit) {
    // Dividing the limit avoids the overflow that testing the product would cause. For seconds the
    // bound is INT64_MAX / 10,000,000 = 922,337,203,685, and one second more saturates.
    if (units > INT64_MAX / ticksPerUnit || units < INT64_MIN / ticksPerUnit) {
        return Saturate(units < 0, "TimeSpan construction");
    }
    return TimeSpan(units * ticksPerUnit);
}

}  // namespace

// 32-bit components cannot overflow 64-bit seconds or milliseconds, only the tick range.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : TimeSpan(FromUnits(static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds,
                         TicksPerSecond)) {}

// Only the total is checked, so components may exceed their usual range or differ in sign: 1 day
// and -24 hours give zero.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(FromUnits((static_cast<int64_t>(days) * 86400 + static_cast<int64_t>(hours) * 3600 +
                          static_cast<int64_t>(minutes) * 60 + seconds) *
                                 1000 +
                             milliseconds,
                         TicksPerMillisecond)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, TicksPerMillisecond, "FromMilliseconds");
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, TicksPerSecond, "FromSeconds");
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, TicksPerMinute, "FromMinutes");
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, TicksPerHour, "FromHours");
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, TicksPerDay, "FromDays");
}

TimeSpan TimeSpan::Duration() const {
    if (_ticks == INT64_MIN) {
        return Saturate(false, "Duration");
    }
    return TimeSpan(_ticks < 0 ? -_ticks : _ticks);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    int64_t sum;
    if (__builtin_add_overflow(a._ticks, b._ticks, &sum)) {
        // A sum overflows only when both operands have the same sign, so the sign of b gives the
        // direction.
        return Saturate(b._ticks < 0, "addition");
    }
    return TimeSpan(sum);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    int64_t difference;
    if (__builtin_sub_overflow(a._ticks, b._ticks, &difference)) {
        // A difference overflows only when the signs differ, so subtracting a positive b can only
        // have passed MinValue.
        return Saturate(b._ticks > 0, "subtraction");
    }
    return TimeSpan(difference);
}

TimeSpan operator-(TimeSpan v) {
    if (v._ticks == INT64_MIN) {
        return Saturate(false, "negation");
    }
    return TimeSpan(-v._ticks);
}

std::string TimeSpan::ToString() const {
    // Negating as unsigned gives MinValue its true magnitude, 2^63, which int64_t cannot hold.
    const uint64_t magnitude =
        _ticks < 0 ? 0ULL - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
    const uint64_t days = magnitude / TicksPerDay;
    const uint64_t rest = magnitude % TicksPerDay;
    const uint64_t fraction = magnitude % TicksPerSecond;
    std::string out = _ticks < 0 ? "-" : "";
    if (days != 0) {
        out += fmt::format("{}.", days);
    }
    out += fmt::format("{:02}:{:02}:{:02}", rest / TicksPerHour, rest / TicksPerMinute % 60,
                       rest / TicksPerSecond % 60);
    // The zero padding keeps the place value: 5,000 ticks (half a millisecond) print as .0005000.
    if (fraction != 0) {
        out += fmt::format(".{:07}", fraction);
    }
    return out;
}

std::ostream& operator<<(std::ostream& stream, const TimeSpan& value) {
    return stream << value.ToString();
}

}  // namespace Engine
