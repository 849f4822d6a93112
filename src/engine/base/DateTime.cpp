/*
 * Turns calendar dates, clock readings and text into a count of 100-nanosecond ticks since
 * 0001-01-01, and back. DateToDays and GetDate are inverse day-number conversions that the rest
 * builds on. Arithmetic works on the tick count alone and saturates at the ends of the range with
 * a logged warning instead of wrapping. ToString and ParseExact expand one-letter patterns through
 * the same table, then walk the pattern one run of equal letters at a time. The replaceable clock
 * behind Now() is the only mutable shared state, guarded by a mutex, and ParseExact reads it too
 * when date parts are missing.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <ostream>

namespace Engine {

namespace {

constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
constexpr int DaysPerYear = 365;
// Gregorian cycles: 1,461 days in 4 years; 36,524 in 100, as the century year normally loses its
// leap day; 146,097 in 400, as every fourth century keeps it.
constexpr int DaysPer4Years = DaysPerYear * 4 + 1;
constexpr int DaysPer100Years = DaysPer4Years * 25 - 1;
constexpr int DaysPer400Years = DaysPer100Years * 4 + 1;
// Milliseconds from 0001-01-01 to 10000-01-01.
constexpr double MaxMillis = 315537897600000.0;

// Entry m - 1 holds the days before month m, and entry 12 the length of the year. Neighbouring
// entries therefore differ by a month's length, and the 13th entry bounds the search in GetDate.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Order matters in these name tables: ToString indexes them with month - 1, and ParseExact turns a
// matched index back into the month number.
constexpr const char* MonthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
constexpr const char* AbbreviatedMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because the index is the numeric value of DayOfWeek, both when writing and
// when checking a parsed weekday.
constexpr const char* DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* AbbreviatedDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Picks the end of the range that the failed operation ran past. The caller decides the direction,
// since the overflowing result itself may not be representable.
DateTime Saturate(bool high, const char* operation) {
    const DateTime result = high ? DateTime::MaxValue : DateTime::MinValue;
    Log::WarningFormat("DateTime overflow in {0}; the result is saturated to {1}", operation,
                       result.ToString("yyyy-MM-dd HH:mm:ss.fffffff"));
    return result;
}

// The function sits behind a shared_ptr so that a thread in Now() can keep its own reference while
// another thread replaces the provider.
struct NowState {
    std::mutex mutex;
    std::shared_ptr<const std::function<DateTime()>> provider;
};

// A function-local static is built on first use, so the clock also works when called during the
// initialisation of other globals.
NowState& GetNowState() {
    static NowState state;
    return state;
}

// Counts whole days since 0001-01-01, which is day 0. Needs a valid month, as it indexes the
// table. For 2000-03-01, y is 1999: 729,635 + 499 - 19 + 4 = 730,119 days before the year, plus 60
// for January and February of a leap year, gives 730,179.
int64_t DateToDays(int year, int month, int day) {
    const int* days = DateTime::IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    const int y = year - 1;
    return static_cast<int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
}

// The month's upper day limit depends on the year, so February 29 passes only in leap years.
// Second 60 is rejected, which is why Now() clamps leap seconds before calling this.
bool ValidComponents(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

// Expects components that already passed ValidComponents. The casts force 64-bit arithmetic: a day
// has 864,000,000,000 ticks, far beyond a 32-bit int.
int64_t ComponentsToTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return DateToDays(year, month, day) * TicksPerDay +
           (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond +
           static_cast<int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
}

}  // namespace

DateTime::DateTime(int64_t ticks) : _ticks(ticks) {
    // An out-of-range count is either negative or above MaxTicks, so its sign alone tells which
    // end to saturate to.
    if (ticks < 0 || ticks > MaxTicks) {
        *this = Saturate(ticks > 0, "construction from ticks");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : _ticks(0) {
    // Invalid components leave the ticks at 0 whichever way they are off: year 10000 gives the
    // minimum, not the maximum. This differs from the tick constructor, which saturates to the
    // nearer end.
    if (!ValidComponents(year, month, day, hour, minute, second, millisecond)) {
        Log::ErrorFormat("Invalid date-time {0}-{1}-{2} {3}:{4}:{5}.{6}; using the minimum date-time", year,
                         month, day, hour, minute, second, millisecond);
        return;
    }
    _ticks = ComponentsToTicks(year, month, day, hour, minute, second, millisecond);
}

DateTime DateTime::Now() {
    std::shared_ptr<const std::function<DateTime()>> provider;
    {
        NowState& state = GetNowState();
        std::lock_guard lock(state.mutex);
        // Only the pointer is copied under the lock. The provider runs after the lock is released,
        // so it may itself call SetNowProvider without deadlocking, and it stays alive even if
        // replaced meanwhile.
        provider = state.provider;
    }
    if (provider) {
        return (*provider)();
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    // Floor division keeps the sub-second part non-negative before 1970 as well.
    int64_t seconds = nanoseconds / 1'000'000'000;
    int64_t subsecond = nanoseconds % 1'000'000'000;
    // C++ division truncates toward zero: -1 ns gives second 0 and remainder -1, which becomes
    // second -1 and 999,999,999 ns here.
    if (subsecond < 0) {
        subsecond += 1'000'000'000;
        --seconds;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        Log::Error("DateTime.Now: the system clock could not be converted to local time");
        return MinValue;
    }
    // A leap second (tm_sec 60) reads as the last second of its minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The check must come before
    // ComponentsToTicks, which indexes a table by month.
    if (!ValidComponents(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         second, 0)) {
        Log::Error("DateTime.Now: the system clock is outside the representable years");
        return MinValue;
    }
    // Dividing nanoseconds by 100 gives ticks: 123,456,789 ns become 1,234,567. The remainder is
    // under one second, so the sum stays in range and the unchecked RawTicks constructor is
    // enough.
    return DateTime(ComponentsToTicks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, second, 0) +
                        subsecond / 100,
                    RawTicks{});
}

void DateTime::SetNowProvider(std::function<DateTime()> provider) {
    NowState& state = GetNowState();
    std::lock_guard lock(state.mutex);
    // An empty function removes the override and brings back the system clock.
    if (provider) {
        state.provider = std::make_shared<const std::function<DateTime()>>(std::move(provider));
    } else {
        state.provider.reset();
    }
}

bool DateTime::IsLeapYear(int year) {
    // Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    // The 0 for an impossible year or month also makes ValidComponents fail, because no day from 1
    // up is within it.
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return 0;
    }
    const int* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

// Peels off 400-, 100-, 4- and 1-year blocks, then finds the month. 2000-12-31 is day 730,484: 4
// blocks of 400 leave 146,096, 3 centuries leave 36,524, 24 blocks of four leave 1,460 and 3 years
// leave 365. The year is 1600 + 300 + 96 + 3 + 1 = 2000, and day index 365 is December 31.
void DateTime::GetDate(int& year, int& month, int& day) const {
    int n = static_cast<int>(_ticks / TicksPerDay);
    const int y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    int y100 = n / DaysPer100Years;
    // The last century of a 400-year cycle is one day longer than the others, so the cycle's final
    // day divides to 4. It still belongs to century 3; without the cap it would land in the next
    // cycle.
    if (y100 == 4) {
        y100 = 3;
    }
    n -= y100 * DaysPer100Years;
    const int y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    int y1 = n / DaysPerYear;
    // The same happens on December 31 of a leap year, the 1,461st day of its block: 1,460 / 365 is
    // 4, but the day belongs to year 3.
    if (y1 == 4) {
        y1 = 3;
    }
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * DaysPerYear;
    // The fourth year of a block is a leap year, except in the last block of a century (y4 is 24),
    // where it is one only if that century closes the 400-year cycle.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? DaysToMonth366 : DaysToMonth365;
    // Dividing by 32, more than any month's length, gives a first guess that is never too late, so
    // the loop only steps forward. Index 59 in a leap year starts at month 2 and stays there,
    // since 59 is below 60: February 29.
    int m = (n >> 5) + 1;
    while (n >= days[m]) {
        ++m;
    }
    month = m;
    day = n - days[m - 1] + 1;
}

int DateTime::Year() const {
    int y, m, d;
    GetDate(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    GetDate(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    GetDate(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d;
    GetDate(y, m, d);
    // Counts from 1: March 1 of a leap year is 60 + 1 = 61.
    return (IsLeapYear(y) ? DaysToMonth366 : DaysToMonth365)[m - 1] + d;
}

// Day 0 must map to 1, as Sunday is 0 in the name tables; hence the added 1 before the remainder.
// 2000-01-01 is day 730,119, and 730,120 % 7 is 6, a Saturday.
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((_ticks / TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % TicksPerDay, RawTicks{});
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t sum;
    // The built-in check catches 64-bit overflow before the range test. As the starting value is
    // in range, only a positive amount can pass the top, so the sign of ticks picks the end.
    if (__builtin_add_overflow(_ticks, ticks, &sum) || sum < 0 || sum > MaxTicks) {
        return Saturate(ticks > 0, "AddTicks");
    }
    return DateTime(sum, RawTicks{});
}

DateTime DateTime::Subtract(TimeSpan span) const {
    int64_t difference;
    // Subtracts directly rather than adding the negated span, because the smallest 64-bit value
    // has no positive counterpart. A negative span moves forward, so it saturates at the top.
    if (__builtin_sub_overflow(_ticks, span.Ticks(), &difference) || difference < 0 ||
        difference > MaxTicks) {
        return Saturate(span.Ticks() < 0, "Subtract");
    }
    return DateTime(difference, RawTicks{});
}

DateTime DateTime::AddRoundedMilliseconds(double value, double scale) const {
    // NaN has to leave early: it fails both comparisons below and would reach the integer cast.
    if (std::isnan(value)) {
        Log::Warning("DateTime: adding NaN leaves the date-time unchanged");
        return *this;
    }
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Must precede the cast, as converting a double outside the int64_t range is undefined.
    // Infinities stop here too, and the multiplication to ticks below cannot overflow within this
    // limit.
    if (millis <= -MaxMillis || millis >= MaxMillis) {
        return Saturate(value > 0, "Add");
    }
    return AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// This and the following wrappers keep whole milliseconds only; AddTicks is the way to add finer
// amounts.
DateTime DateTime::AddMilliseconds(double value) const {
    return AddRoundedMilliseconds(value, 1);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddRoundedMilliseconds(value, 1000);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddRoundedMilliseconds(value, 60'000);
}
DateTime DateTime::AddHours(double value) const {
    return AddRoundedMilliseconds(value, 3'600'000);
}
DateTime DateTime::AddDays(double value) const {
    return AddRoundedMilliseconds(value, 86'400'000);
}

namespace {

// Only a pattern of exactly one character is a standard format; "%d" has two and so means the
// plain day number. An unknown letter is returned as it is and read as a custom pattern, so "H"
// gives the hour. The result refers to a string literal or to the caller's own text. GMT and Z are
// fixed text, with no time conversion.
std::string_view ExpandStandardFormat(std::string_view pattern) {
    if (pattern.size() != 1) {
        return pattern;
    }
    switch (pattern[0]) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return pattern;
    }
}

// Needs pos inside the pattern; the result is at least 1, which keeps the callers' loops moving.
size_t RepeatCount(std::string_view pattern, size_t pos) {
    size_t n = 1;
    while (pos + n < pattern.size() && pattern[pos + n] == pattern[pos]) {
        ++n;
    }
    return n;
}

// Pads with zeros but never cuts: 7 with two digits gives "07", and 2024 with three stays "2024".
void AppendNumber(std::string& out, long long value, size_t minDigits) {
    const std::string digits = std::to_string(value);
    if (digits.size() < minDigits) {
        out.append(minDigits - digits.size(), '0');
    }
    out += digits;
}

// Reads a quoted literal starting at the opening quote; returns the position after the closing quote.
size_t ReadQuoted(std::string_view pattern, size_t pos, std::string& literal) {
    const char quote = pattern[pos++];
    while (pos < pattern.size() && pattern[pos] != quote) {
        // Inside quotes a backslash takes the next character literally, so a quote can be part of
        // the text.
        if (pattern[pos] == '\\' && pos + 1 < pattern.size()) {
            ++pos;
        }
        literal.push_back(pattern[pos++]);
    }
    // Without a closing quote the literal runs to the end of the pattern, and the position stays
    // there.
    if (pos < pattern.size()) {
        ++pos;
    }
    return pos;
}

}  // namespace

std::string DateTime::ToString(std::string_view pattern) const {
    int year, month, day;
    GetDate(year, month, day);
    const int hour = Hour();
    const int dayOfWeek = static_cast<int>(DayOfWeek());
    const int64_t fraction = _ticks % TimeSpan::TicksPerSecond;
    std::string_view format = ExpandStandardFormat(pattern);
    std::string out;
    out.reserve(format.size() + 8);
    bool single = false;
    for (size_t i = 0; i < format.size();) {
        const char ch = format[i];
        // After a '%' the run counts as one letter even if the same letter follows.
        size_t n = single ? 1 : RepeatCount(format, i);
        single = false;
        switch (ch) {
            case 'y':
                if (n <= 2) {
                    // 2007 gives "07" for "yy" and "7" for "y".
                    AppendNumber(out, year % 100, n);
                } else {
                    AppendNumber(out, year, n);
                }
                break;
            case 'M':
                if (n <= 2) {
                    AppendNumber(out, month, n);
                } else {
                    out += n == 3 ? AbbreviatedMonthNames[month - 1] : MonthNames[month - 1];
                }
                break;
            case 'd':
                if (n <= 2) {
                    AppendNumber(out, day, n);
                } else {
                    out += n == 3 ? AbbreviatedDayNames[dayOfWeek] : DayNames[dayOfWeek];
                }
                break;
            case 'h':
                // Midnight and noon both show as 12, and 13 as 1. Runs longer than two letters
                // print like two.
                AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, std::min<size_t>(n, 2));
                break;
            case 'H':
                AppendNumber(out, hour, std::min<size_t>(n, 2));
                break;
            case 'm':
                AppendNumber(out, Minute(), std::min<size_t>(n, 2));
                break;
            case 's':
                AppendNumber(out, Second(), std::min<size_t>(n, 2));
                break;
            case 'f':
            case 'F': {
                if (n > 7) {
                    Log::ErrorFormat("DateTime format \"{0}\": at most 7 fraction digits", pattern);
                    n = 7;
                }
                int64_t digits = fraction;
                // Seven digits make a full second, so each missing letter drops one digit,
                // truncating: 1,234,567 ticks with "fff" give 123.
                for (size_t k = n; k < 7; ++k) {
                    digits /= 10;
                }
                if (ch == 'f') {
                    AppendNumber(out, digits, n);
                    break;
                }
                size_t width = n;
                // 'F' removes trailing zeros, and width shrinks along with them so leading zeros
                // survive: 500,000 ticks with "FFF" go from 50 at width 3 to 5 at width 2, written
                // "05".
                while (width > 0 && digits % 10 == 0) {
                    digits /= 10;
                    --width;
                }
                if (width > 0) {
                    AppendNumber(out, digits, width);
                } else if (!out.empty() && out.back() == '.') {
                    // Nothing to show: drop the decimal point before the empty fraction too.
                    out.pop_back();
                }
                break;
            }
            case 't': {
                const char* designator = hour < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, designator[0]) : std::string(designator);
                break;
            }
            case 'g':
                out += "A.D.";
                break;
            case 'K':
            case 'z':
                // Values carry no time-zone kind, so there is no offset to show.
                break;
            case ':':
                out += ':';
                // Taking one character a pass, a run such as "::" is still written in full.
                n = 1;
                break;
            case '/':
                out += '/';
                n = 1;
                break;
            case '\'':
            case '"': {
                std::string literal;
                const size_t next = ReadQuoted(format, i, literal);
                out += literal;
                n = next - i;
                break;
            }
            case '%':
                // "%x" formats x as a one-letter custom specifier.
                single = true;
                ++i;
                // Skips the i += n below, since i already stands on the letter to format.
                continue;
            case '\\':
                if (i + 1 < format.size()) {
                    out += format[i + 1];
                    n = 2;
                } else {
                    n = 1;
                }
                break;
            default:
                out.append(n, ch);
                break;
        }
        i += n;
    }
    return out;
}

namespace {

// Takes as many digits as it can up to maxDigits: with a limit of 2, "123" yields 12 and leaves
// the 3. On failure pos and value are untouched.
bool ParseDigits(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits, int& value) {
    size_t count = 0;
    long long v = 0;
    while (count < maxDigits && pos + count < text.size() && text[pos + count] >= '0' &&
           text[pos + count] <= '9') {
        v = v * 10 + (text[pos + count] - '0');
        ++count;
    }
    if (count < minDigits) {
        return false;
    }
    pos += count;
    value = static_cast<int>(v);
    return true;
}

// Folds only A to Z, independent of the process locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Matches the longest name of the list at pos (case-insensitive); returns its index or -1.
int MatchName(std::string_view text, size_t& pos, const char* const* names, int count) {
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view name = names[i];
        if (name.size() > bestLength && pos + name.size() <= text.size() &&
            EqualsIgnoreCase(text.substr(pos, name.size()), name)) {
            best = i;
            bestLength = name.size();
        }
    }
    // Without a match bestLength is 0, so the position does not move.
    pos += bestLength;
    return best;
}

// -1 means not set yet. A field may occur twice in a pattern if both values agree: "2024 2024"
// passes for "yyyy yyyy", "2024 2025" does not.
bool SetOnce(int& field, int value) {
    if (field != -1 && field != value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

// Collects fields while pattern and text advance together, then resolves the hour, fills in
// missing parts and validates the whole. Range errors such as month 13 surface only at the end,
// and every failure returns nullopt without logging.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    const std::string_view format = ExpandStandardFormat(pattern);
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, dayOfWeek = -1;
    int hour12 = -1;
    int timeMark = -1;  // 0 AM, 1 PM
    int64_t fraction = 0;
    bool twoDigitYear = false;
    size_t pos = 0;
    bool single = false;
    for (size_t i = 0; i < format.size();) {
        const char ch = format[i];
        size_t n = single ? 1 : RepeatCount(format, i);
        single = false;
        int value = 0;
        switch (ch) {
            case 'y': {
                const size_t digits = n == 1 ? 2 : n;
                // A single 'y' takes one or two digits; longer runs need exactly as many digits as
                // letters.
                if (!ParseDigits(text, pos, n == 1 ? 1 : n, digits, value) || !SetOnce(year, value)) {
                    return std::nullopt;
                }
                twoDigitYear = n <= 2;
                break;
            }
            case 'M':
                if (n <= 2) {
                    // One letter accepts one or two digits, two letters demand two. The day, hour,
                    // minute and second fields follow the same rule.
                    if (!ParseDigits(text, pos, n, 2, value)) {
                        return std::nullopt;
                    }
                } else {
                    const int index = n == 3 ? MatchName(text, pos, AbbreviatedMonthNames, 12)
                                             : MatchName(text, pos, MonthNames, 12);
                    if (index < 0) {
                        return std::nullopt;
                    }
                    value = index + 1;
                }
                if (!SetOnce(month, value)) {
                    return std::nullopt;
                }
                break;
            case 'd':
                if (n <= 2) {
                    if (!ParseDigits(text, pos, n, 2, value) || !SetOnce(day, value)) {
                        return std::nullopt;
                    }
                } else {
                    const int index = n == 3 ? MatchName(text, pos, AbbreviatedDayNames, 7)
                                             : MatchName(text, pos, DayNames, 7);
                    if (index < 0 || !SetOnce(dayOfWeek, index)) {
                        return std::nullopt;
                    }
                }
                break;
            case 'h':
                if (!ParseDigits(text, pos, std::min<size_t>(n, 2), 2, value) || !SetOnce(hour12, value)) {
                    return std::nullopt;
                }
                break;
            case 'H':
                if (!ParseDigits(text, pos, std::min<size_t>(n, 2), 2, value) || !SetOnce(hour, value)) {
                    return std::nullopt;
                }
                break;
            case 'm':
                if (!ParseDigits(text, pos, std::min<size_t>(n, 2), 2, value) || !SetOnce(minute, value)) {
                    return std::nullopt;
                }
                break;
            case 's':
                if (!ParseDigits(text, pos, std::min<size_t>(n, 2), 2, value) || !SetOnce(second, value)) {
                    return std::nullopt;
                }
                break;
            case 'f':
            case 'F': {
                if (n > 7) {
                    return std::nullopt;
                }
                const size_t start = pos;
                // 'f' needs exactly n digits, while 'F' accepts from none to n.
                if (!ParseDigits(text, pos, ch == 'f' ? n : 0, n, value)) {
                    return std::nullopt;
                }
                int64_t ticks = value;
                // Scales by the digits actually read: "25" is a quarter second, 2,500,000 ticks.
                for (size_t k = pos - start; k < 7; ++k) {
                    ticks *= 10;
                }
                fraction = ticks;
                break;
            }
            case 't': {
                int mark = -1;
                if (n == 1) {
                    if (pos < text.size() && (text[pos] == 'A' || text[pos] == 'a')) {
                        mark = 0;
                    } else if (pos < text.size() && (text[pos] == 'P' || text[pos] == 'p')) {
                        mark = 1;
                    }
                    pos += mark >= 0 ? 1 : 0;
                } else if (pos + 2 <= text.size() && EqualsIgnoreCase(text.substr(pos, 2), "AM")) {
                    mark = 0;
                    pos += 2;
                } else if (pos + 2 <= text.size() && EqualsIgnoreCase(text.substr(pos, 2), "PM")) {
                    mark = 1;
                    pos += 2;
                }
                if (mark < 0 || !SetOnce(timeMark, mark)) {
                    return std::nullopt;
                }
                break;
            }
            case '\'':
            case '"': {
                std::string literal;
                const size_t next = ReadQuoted(format, i, literal);
                // The position never passes the end of the text, which substr requires, as it
                // throws otherwise. Text too short for the literal simply compares unequal.
                if (text.substr(pos, literal.size()) != literal) {
                    return std::nullopt;
                }
                pos += literal.size();
                n = next - i;
                break;
            }
            case '%':
                single = true;
                ++i;
                continue;
            case '\\':
                if (i + 1 >= format.size() || pos >= text.size() || text[pos] != format[i + 1]) {
                    return std::nullopt;
                }
                ++pos;
                n = 2;
                break;
            default:
                // Every other pattern character, ':' and '/' included, must appear as it is.
                n = 1;
                if (pos >= text.size() || text[pos] != ch) {
                    return std::nullopt;
                }
                ++pos;
                break;
        }
        i += n;
    }
    // Leftover text is a failure, so "2024-01-01x" does not match "yyyy-MM-dd".
    if (pos != text.size()) {
        return std::nullopt;
    }
    // 49 becomes 2049 and 50 becomes 1950.
    if (twoDigitYear) {
        // The invariant calendar's two-digit-year window ends in 2049.
        year += year <= 49 ? 2000 : 1900;
    }
    if (hour12 != -1) {
        // A pattern cannot supply both a 12-hour and a 24-hour field. With a mark, 12 AM becomes
        // 0, 12 PM stays 12 and 3 PM becomes 15; without one, the number is used as it is.
        if (hour12 > 12 || (hour != -1)) {
            return std::nullopt;
        }
        hour = hour12;
        if (timeMark == 0 && hour == 12) {
            hour = 0;
        } else if (timeMark == 1 && hour != 12) {
            hour += 12;
        }
    } else if (hour != -1 && timeMark != -1) {
        // Next to a 24-hour field the mark is only a cross-check: "13 AM" fails.
        if ((timeMark == 0 && hour >= 12) || (timeMark == 1 && hour < 12)) {
            return std::nullopt;
        }
    }
    // Missing date parts default as in .NET: no date at all is today; otherwise a missing year is the
    // current one and a missing month or day is the first.
    if (year == -1 && month == -1 && day == -1) {
        Now().GetDate(year, month, day);
    } else {
        // Now() honours an installed provider. The outcome can depend on the current year: "02-29"
        // with "MM-dd" parses only when that year is a leap year.
        year = year == -1 ? Now().Year() : year;
        month = month == -1 ? 1 : month;
        day = day == -1 ? 1 : day;
    }
    hour = hour == -1 ? 0 : hour;
    minute = minute == -1 ? 0 : minute;
    second = second == -1 ? 0 : second;
    if (!ValidComponents(year, month, day, hour, minute, second, 0)) {
        return std::nullopt;
    }
    // The fraction is at most 9,999,999 ticks, less than a second, so adding it to valid
    // components cannot leave the range.
    const DateTime result(ComponentsToTicks(year, month, day, hour, minute, second, 0) + fraction,
                          RawTicks{});
    // A weekday in the text never chooses the date; it only has to agree with it.
    if (dayOfWeek != -1 && static_cast<int>(result.DayOfWeek()) != dayOfWeek) {
        return std::nullopt;
    }
    return result;
}

std::ostream& operator<<(std::ostream& stream, const DateTime& value) {
    return stream << value.ToString();
}

}  // namespace Engine
