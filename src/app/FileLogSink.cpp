/*
 * Writes log messages to a file, one timestamped line per message. The constructor prepares the
 * folder, sets the last log aside, opens a new file and only then registers with the log; any
 * failure before that leaves `_file` null. Write and the destructor both test that pointer, so an
 * idle sink does nothing.
 */
#include "app/FileLogSink.h"

#include "engine/base/DateTime.h"
#include "engine/device/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Brisko::App {

FileLogSink::FileLogSink(std::filesystem::path file) : _path(std::move(file)) {
    std::string error;
    if (_path.has_parent_path() && !Engine::PrivateFile::CreateDirectories(_path.parent_path(), error)) {
        std::fprintf(stderr, "brisko: unable to create the folder of the log file \"%s\" (%s)\n",
                     _path.c_str(), error.c_str());
        return;
    }
    // The previous run's log stays beside the new one: after a crash it is the one worth reading.
    std::error_code ec;
    // symlink_status does not follow links, so only a real file is moved aside.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(_path, ec))) {
        std::filesystem::path previous = _path;
        // "brisko.log" becomes "brisko.previous.log".
        previous.replace_extension(".previous" + _path.extension().string());
        std::filesystem::rename(_path, previous, ec);
    }
    const int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "brisko: unable to write the log file \"%s\" (%s)\n", _path.c_str(),
                     std::strerror(errno));
        return;
    }
    _file = ::fdopen(fd, "w");
    if (_file == nullptr) {
        ::close(fd);
        return;
    }
    // Registered last, so no message arrives before `_file` is set.
    Engine::Log::AddSink(this);
}

FileLogSink::~FileLogSink() {
    if (_file != nullptr) {
        // Unregistering comes before closing, so that the log stops using this sink first.
        Engine::Log::RemoveSink(this);
        std::fclose(_file);
    }
}

void FileLogSink::Write(Engine::LogLevel level, std::string_view message) {
    std::lock_guard lock(_mutex);
    if (_file == nullptr) {
        return;
    }
    const std::string stamp = Engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss");
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(_file, "%s [%s] %.*s\n", stamp.c_str(), Engine::LogLevelName(level),
                 static_cast<int>(message.size()), message.data());
    std::fflush(_file);
}

}  // namespace Brisko::App
