#pragma once
// A real Secret Service for tests: a session bus of its own (dbus-run-session) with gnome-keyring-daemon
// on it, unlocked with a password the test feeds it, over a temporary home folder. It is started for the
// test process on first use and points this process's DBUS_SESSION_BUS_ADDRESS at it; the developer's own
// session and keyring are never touched. Relock() restarts the daemon without the password, as a desktop
// whose keyring was not unlocked at log-in; Unlock() restarts it with the password.

#include <filesystem>
#include <string>

namespace Engine::Testing {

class PrivateKeyring {
public:
    // The one keyring of this test process (started on the first call); nullptr (with the reason in
    // `error`) when dbus-run-session or gnome-keyring-daemon is missing or does not come up.
    static PrivateKeyring* Get(std::string& error);

    // False (with the reason) when the daemon could not be replaced.
    bool Relock(std::string& error) { return Replace(false, error); }
    bool Unlock(std::string& error) { return Replace(true, error); }

    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

private:
    PrivateKeyring() = default;
    bool Start(std::string& error);
    // Starts a daemon in the running session (replacing the current one) and waits until it answers.
    bool Replace(bool unlocked, std::string& error);

    std::filesystem::path _dir;
    std::string _address;
    int _sessionGroup = 0;
};

}  // namespace Engine::Testing
