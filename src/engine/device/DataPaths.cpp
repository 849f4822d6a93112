#include "engine/device/DataPaths.h"

#include "engine/base/Log.h"
#include "engine/device/PrivateFile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <string>

namespace Engine {

namespace {

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // A service started without HOME still has a password-database entry.
    if (const passwd* pw = ::getpwuid(::geteuid());
        pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
        return pw->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DataPaths::UserDataDir(std::string_view app) {
    assert(!app.empty() && app.find('/') == std::string_view::npos && app != "." && app != ".." &&
           "DataPaths::UserDataDir: the app name must be one plain folder name");
    std::filesystem::path base;
    std::string folder(app);
    // The XDG base-directory rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (std::filesystem::path home = HomeDir(); !home.empty()) {
        base = home / ".local" / "share";
    } else {
        // Shared temporary space: a per-user name, and the owner is checked below.
        base = std::filesystem::temp_directory_path();
        folder += "-" + std::to_string(::geteuid());
        Log::ErrorFormat("DataPaths: no home folder; using {0}", (base / folder).string());
    }
    std::filesystem::path dir = base / folder;
    std::string error;
    if (!PrivateFile::CreateDirectories(dir, error)) {
        Log::ErrorFormat("DataPaths: {0}", error);
        return dir;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
        Log::ErrorFormat("DataPaths: {0} belongs to another user", dir.string());
    }
    return dir;
}

}  // namespace Engine
