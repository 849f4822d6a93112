/*
 * Reads and writes small files that only their owner should access, and creates the folders for
 * them. Both writers first put the full content in a synced temporary file beside the target, then
 * publish it in one step: CreateExclusive by link, which keeps an existing file, and Replace by
 * rename, which overwrites it. Afterwards they sync the folder so that the new name survives a
 * crash too. Read refuses symbolic links, irregular files and content over the caller's limit.
 */
#include "engine/device/PrivateFile.h"

#include "engine/base/Hex.h"
#include "engine/device/SecureRandom.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {

namespace {

// Reads errno, so it must run before close, unlink or another call that may change it.
std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// The suffix is appended to the whole target name, which keeps the temporary file in the same
// folder and so on the same file system, as link and rename require. The process id and random tag
// keep concurrent writers apart.
std::filesystem::path TemporaryName(const std::filesystem::path& file) {
    std::array<uint8_t, 6> tag{};
    SecureRandom::Fill(tag);
    std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-";
    suffix += Hex::Encode(tag);
    std::filesystem::path tmp = file;
    tmp += suffix;
    return tmp;
}

// Syncing a file does not make its directory entry durable, so the folder needs its own fsync. A
// bare file name has an empty parent path, which stands for the current folder. This is best
// effort: the content is already in place, so a failure here is not reported.
void SyncDirectory(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the bytes to a fresh temporary file beside the target; returns its path or empty on failure.
std::filesystem::path WriteTemporary(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                     std::string& error) {
    std::filesystem::path tmp = TemporaryName(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = ErrnoText("unable to create", tmp);
        return {};
    }
    // The umask can only remove bits; fchmod makes the mode exactly owner read/write whatever it was.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    size_t written = 0;
    // write may accept only part of the bytes, so the loop continues from the count reached. An
    // interrupted call is repeated with nothing counted.
    while (ok && written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        if (ok) {
            written += static_cast<size_t>(n);
        }
    }
    // The data must reach the disk before the file gets its final name; otherwise a crash could
    // leave that name on an empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    if (!ok) {
        error = ErrnoText("unable to write", tmp);
    }
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        return {};
    }
    return tmp;
}

}  // namespace

PrivateFile::Result PrivateFile::CreateExclusive(const std::filesystem::path& file,
                                                 std::span<const uint8_t> bytes, std::string& error) {
    std::filesystem::path tmp = WriteTemporary(file, bytes, error);
    if (tmp.empty()) {
        return Result::Failed;
    }
    // link() refuses an existing target, so two processes racing to create the file agree on one content.
    int rc = ::link(tmp.c_str(), file.c_str());
    // The unlink below may overwrite errno, so the value from link is kept and restored for the
    // message. After a successful link the unlink removes only the temporary name; the content
    // lives on under the target name.
    int linkErrno = errno;
    ::unlink(tmp.c_str());
    if (rc != 0) {
        if (linkErrno == EEXIST) {
            return Result::AlreadyExists;
        }
        errno = linkErrno;
        error = ErrnoText("unable to create", file);
        return Result::Failed;
    }
    SyncDirectory(file);
    return Result::Ok;
}

PrivateFile::Result PrivateFile::Replace(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                         std::string& error) {
    std::filesystem::path tmp = WriteTemporary(file, bytes, error);
    if (tmp.empty()) {
        return Result::Failed;
    }
    // rename swaps the name atomically: a concurrent reader opens either the old content or the
    // new, not a mixture. If the target is a symbolic link, the link itself is replaced and not
    // the file it points to.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = ErrnoText("unable to replace", file);
        ::unlink(tmp.c_str());
        return Result::Failed;
    }
    SyncDirectory(file);
    return Result::Ok;
}

PrivateFile::Contents PrivateFile::Read(const std::filesystem::path& file, size_t maxBytes) {
    Contents contents;
    // With O_NOFOLLOW a symbolic link as the last path component makes open fail, which is
    // reported as an error and not as Missing.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            contents.result = Result::Missing;
            return contents;
        }
        contents.error = ErrnoText("unable to open", file);
        return contents;
    }
    // Inspecting the open descriptor rather than the path ensures that the attributes belong to
    // the file being read, even if the name is replaced meanwhile. Mode and owner are only
    // reported; judging them is left to the caller.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        contents.error = ErrnoText("unable to inspect", file);
        ::close(fd);
        return contents;
    }
    contents.mode = static_cast<unsigned>(st.st_mode & 07777);
    contents.ownedByUser = st.st_uid == ::geteuid();
    contents.regularFile = S_ISREG(st.st_mode);
    if (!contents.regularFile) {
        contents.error = file.string() + " is not a regular file";
        ::close(fd);
        return contents;
    }
    // The file may hold key material: every buffer it passed through is wiped before release.
    // One byte more than allowed tells a file that is too long from one that fits exactly.
    contents.bytes.resize(maxBytes + 1);
    size_t got = 0;
    while (got < contents.bytes.size()) {
        ssize_t n = ::read(fd, contents.bytes.data() + got, contents.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            contents.error = ErrnoText("unable to read", file);
            ::close(fd);
            sodium_memzero(contents.bytes.data(), contents.bytes.size());
            contents.bytes.clear();
            return contents;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // With a limit of 256 the buffer holds 257 bytes: reading 256 is a fit, while 257 proves the
    // file is longer without reading the rest.
    if (got > maxBytes) {
        contents.error = file.string() + " is longer than " + std::to_string(maxBytes) + " bytes";
        sodium_memzero(contents.bytes.data(), contents.bytes.size());
        contents.bytes.clear();
        contents.result = Result::TooLong;
        return contents;
    }
    contents.bytes.resize(got);
    contents.result = Result::Ok;
    return contents;
}

bool PrivateFile::CreateDirectories(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) {
        return true;
    }
    // Create level by level so every folder we make gets 0700 rather than the umask's default.
    std::filesystem::path built;
    for (const auto& part : dir) {
        built /= part;
        if (std::filesystem::is_directory(built, ec)) {
            continue;
        }
        // EEXIST is accepted because another process may have made the folder since the check
        // above. It also covers a plain file of that name, which the final is_directory check
        // catches.
        if (::mkdir(built.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            error = ErrnoText("unable to create folder", built);
            return false;
        }
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace Engine
