#pragma once
// The engine's log: three levels, composite "{0}" formats and pluggable sinks.
// Tests attach a LogCapture and assert the exact texts the game writes.

#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

namespace Log {

void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
inline void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

// Composite formats: "{0}", "{1}" are replaced by the arguments (fmt's positional syntax).
template <class... Args>
void Format(LogLevel level, std::string_view format, Args&&... args) {
    Write(level, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void DebugFormat(std::string_view format, Args&&... args) {
    Format(LogLevel::Debug, format, args...);
}
template <class... Args>
void WarningFormat(std::string_view format, Args&&... args) {
    Format(LogLevel::Warning, format, args...);
}
template <class... Args>
void ErrorFormat(std::string_view format, Args&&... args) {
    Format(LogLevel::Error, format, args...);
}

void AddSink(ILogSink* sink);
void RemoveSink(ILogSink* sink);
// The console sink (standard error) is on by default; tests and tools may turn it off.
void SetConsoleEnabled(bool enabled);
void SetMinimumConsoleLevel(LogLevel level);
// Messages below this level go nowhere (no console, no sink). Debug by default; a release build of the game
// starts at Warning, as debug lines may carry replies, addresses and ids.
void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
// "debug", "warning" or "error".
std::optional<LogLevel> LevelNamed(std::string_view name);

}  // namespace Log

// Records every message written while it lives (thread-safe).
class LogCapture : public ILogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    std::vector<Entry> Entries() const;
    bool Contains(LogLevel level, std::string_view message) const;
    bool ContainsText(std::string_view fragment) const;
    size_t Count(LogLevel level, std::string_view message) const;
    size_t CountLevel(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    bool _silenced;
};

}  // namespace Engine
