#pragma once
// Copies every log message into a file in the user data folder, so a player (or play.sh) can read what
// the game did after the window is gone. Each line is flushed at once: a killed process keeps its log.

#include "engine/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace Brisko::App {

class FileLogSink : public Engine::ILogSink {
public:
    // Starts a fresh file (mode 0600, as the folder may hold the store and the device key); the previous
    // run's file becomes "<name>.previous.log". When the file cannot be opened the reason goes to standard
    // error and the sink stays idle.
    explicit FileLogSink(std::filesystem::path file);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

    void Write(Engine::LogLevel level, std::string_view message) override;

private:
    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    std::mutex _mutex;
};

}  // namespace Brisko::App
