/*
 * Picks and creates the data folder and decides whether a host is a loopback address.
 */
#include "localnet/LocalnetOptions.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace Brisko::Localnet {

std::filesystem::path LocalnetOptions::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored and HOME is tried next. With neither usable,
    // the folder is relative to the working directory.
    if (xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "brisko-localnet";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "brisko-localnet";
    }
    return std::filesystem::path(".brisko-localnet");
}

bool LocalnetOptions::PrepareDataDir(std::string& error) const {
    std::error_code ec;
    if (std::filesystem::is_directory(dataDir, ec)) {
        return true;
    }
    // Overwrites whatever the is_directory call left in ec, so the check below sees only this
    // call's result.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "Unable to create the data folder " + dataDir.string() + ": " + ec.message();
        return false;
    }
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return true;
}

bool LocalnetOptions::IsLoopbackHost(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        // 127.0.0.0/8
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        // True for ::1 alone.
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace Brisko::Localnet
