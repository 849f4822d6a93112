/*
 * Sends each message that passes the level filters to standard error and to the registered sinks.
 * Settings and the sink list live in one process-wide state behind one mutex, which Log::Write
 * holds for the whole delivery. LogCapture is a sink that registers itself while it lives and
 * keeps its entries behind a second mutex of its own, so they can be read while other threads log.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
    int consoleSilencers = 0;
    bool consoleEnabled = true;
    LogLevel minimumConsoleLevel = LogLevel::Debug;
    LogLevel minimumLevel = LogLevel::Debug;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

namespace Log {

void Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (level < state.minimumLevel) {
        return;
    }
    if (state.consoleEnabled && state.consoleSilencers == 0 && level >= state.minimumConsoleLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // Sinks run with the mutex held and it is not recursive, so a sink's Write must not call back
    // into Log. The list keeps bare pointers, so a sink has to be removed before it is destroyed.
    for (ILogSink* sink : state.sinks) {
        sink->Write(level, message);
    }
}

void AddSink(ILogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void RemoveSink(ILogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Erases every equal pointer, so one call undoes repeated adds, and an unknown sink changes
    // nothing.
    std::erase(state.sinks, sink);
}

void SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

void SetMinimumLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumLevel = level;
}

LogLevel MinimumLevel() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.minimumLevel;
}

std::optional<LogLevel> LevelNamed(std::string_view name) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Warning, LogLevel::Error}) {
        if (name == LogLevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

void SetMinimumConsoleLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumConsoleLevel = level;
}

}  // namespace Log

LogCapture::LogCapture(bool silenceConsole) : _silenced(silenceConsole) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (_silenced) {
            // A count rather than a flag, so captures may overlap: with two silencing ones alive,
            // the console returns only after both have ended.
            ++state.consoleSilencers;
        }
    }
    // AddSink takes the same mutex, so the block above must have released it by now.
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    // Goes first: it waits for a delivery in progress, and after it no logging thread can reach
    // the entries about to be destroyed.
    Log::RemoveSink(this);
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (_silenced) {
        --state.consoleSilencers;
    }
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(_mutex);
    _entries.push_back({level, std::string(message)});
}

// Returns a copy, which stays valid while further messages arrive.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return Count(level, message) > 0;
}

bool LogCapture::ContainsText(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level, std::string_view message) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.level == level && e.message == message;
    }));
}

size_t LogCapture::CountLevel(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace Engine
