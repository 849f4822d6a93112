/*
 * Runs a throwaway keyring for the tests. Get starts it once: Start makes a temporary folder,
 * writes the password and a shell script there, and launches the script under its own session bus.
 * The script reports back through an `address` file, whose content Start puts into this process's
 * environment. Replace depends on that, as it asks the bus who owns the secrets name before and
 * after starting another daemon. Everything spawned shares one process group, which the destructor
 * stops and reaps before deleting the folder.
 */
#include "engine/device/PrivateKeyring.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

extern char** environ;

namespace Engine::Testing {

namespace {

const char* const Password = "keyring password of the tests";

// Inside dbus-run-session: publish the bus address once the unlocked keyring owns its name on it.
const char* const SessionScript = R"(dir="$1"
gnome-keyring-daemon --foreground --unlock --components=secrets <"$dir/password" >"$dir/daemon.log" 2>&1 &
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
  tries=$((tries + 1))
  [ "$tries" -lt 400 ] || exit 1
  sleep 0.05
done
printf '%s' "$DBUS_SESSION_BUS_ADDRESS" >"$dir/address.tmp" && mv "$dir/address.tmp" "$dir/address"
# The bus lives as long as this script, also after the daemon above was replaced.
exec sleep infinity
)";

// Gives an empty string when the file cannot be opened, so error messages can append a log that
// may not exist yet.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// This process's environment with the keyring's home folders and without any display or session bus of
// the developer's.
std::vector<std::string> DaemonEnvironment(const std::filesystem::path& dir, const std::string& address) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // HOME and all XDG_ variables are dropped here because new values are appended below;
        // keeping them would leave duplicate entries.
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
            name.rfind("DBUS_", 0) != 0) {
            env.push_back(text);
        }
    }
    env.push_back("HOME=" + (dir / "home").string());
    env.push_back("XDG_DATA_HOME=" + (dir / "home/.local/share").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "home/.config").string());
    env.push_back("XDG_CACHE_HOME=" + (dir / "home/.cache").string());
    env.push_back("XDG_RUNTIME_DIR=" + (dir / "runtime").string());
    // Empty on the first start, when dbus-run-session creates the bus and sets the address itself.
    if (!address.empty()) {
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
    }
    return env;
}

// Starts the program in process group `group` (0: a new group led by it); 0 when it cannot start.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env, pid_t group) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, group);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& entry : envCopy) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number instead of setting errno. With group 0 the child's pid
    // is also its process group id.
    return rc == 0 ? pid : 0;
}

// The unique bus name that owns the Secret Service's name, or empty.
std::string SecretsOwner() {
    // popen hands on this process's environment, so the question goes to the private bus only
    // after Start has set DBUS_SESSION_BUS_ADDRESS.
    FILE* pipe = ::popen(
        "dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets 2>/dev/null",
        "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    ::pclose(pipe);
    // Strips the padding and line break around the reply, so "   :1.5" becomes ":1.5"; a blank
    // reply gives an empty string.
    const size_t start = out.find_first_not_of(" \t\n");
    const size_t end = out.find_last_not_of(" \t\n");
    return start == std::string::npos ? std::string() : out.substr(start, end - start + 1);
}

template <class Done>
bool WaitFor(Done done) {
    // Polls every 20 ms for up to 30 seconds; the condition is tested at least once, and the
    // steady clock ignores changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

// A failed start is remembered and not tried again: later calls return nullptr with the same
// reason. On success `error` is emptied. The static pointer keeps ownership, so callers must not
// delete the result, and the keyring is torn down at normal process exit.
PrivateKeyring* PrivateKeyring::Get(std::string& error) {
    static std::unique_ptr<PrivateKeyring> keyring;
    static std::string startError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The constructor is private, which rules out std::make_unique.
        keyring.reset(new PrivateKeyring());
        if (!keyring->Start(startError)) {
            // Destroying the half-started object stops whatever Start had launched and removes its
            // folder.
            keyring.reset();
        }
    }
    error = startError;
    return keyring.get();
}

bool PrivateKeyring::Start(std::string& error) {
    // mkdtemp overwrites the X characters in place, hence a mutable string that afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "brisko-keyring-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "mkdtemp failed";
        return false;
    }
    _dir = pattern;
    for (const char* sub : {"home/.local/share", "home/.config", "home/.cache", "runtime"}) {
        std::filesystem::create_directories(_dir / sub);
    }
    std::filesystem::permissions(_dir / "runtime", std::filesystem::perms::owner_all);
    // Both temporary streams are closed at the end of their statement, so the files are complete
    // before the session reads them.
    std::ofstream(_dir / "password") << Password;
    std::ofstream(_dir / "session.sh") << SessionScript;

    // Daemons orphaned by the session's end are handed to this process, which reaps them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t session =
        Spawn({"dbus-run-session", "--", "sh", (_dir / "session.sh").string(), _dir.string()},
              DaemonEnvironment(_dir, ""), 0);
    if (session == 0) {
        error = "dbus-run-session cannot be started";
        return false;
    }
    _sessionGroup = session;
    bool exited = false;
    const bool up = WaitFor([&] {
        int status = 0;
        // WNOHANG keeps the poll from blocking. If the session has already ended, waiting out the
        // 30 seconds is pointless, so an exit counts as done and is sorted out below.
        exited = ::waitpid(session, &status, WNOHANG) == session;
        return exited || std::filesystem::exists(_dir / "address");
    });
    if (!up || exited) {
        error = "the private keyring did not come up: " + ReadAll(_dir / "daemon.log");
        return false;
    }
    // The script writes the address under another name and renames it, so once the file exists it
    // is complete.
    _address = ReadAll(_dir / "address");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", _address.c_str(), 1);
    // No desktop prompt may appear while the tests lock and unlock.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    return true;
}

bool PrivateKeyring::Replace(bool unlocked, std::string& error) {
    // A new daemon connects under a new unique bus name, so comparing owners tells it from the old
    // one, which may still answer for a while.
    const std::string previous = SecretsOwner();
    // With `sh -c`, the first argument after the script becomes $0. Passing the folder that way
    // keeps its path out of the script text, and exec lets the daemon take over the shell's pid.
    std::vector<std::string> args = {"sh", "-c",
                                     std::string("exec gnome-keyring-daemon --replace --foreground "
                                                 "--components=secrets") +
                                         (unlocked ? " --unlock <\"$0/password\"" : " </dev/null") +
                                         " >>\"$0/daemon.log\" 2>&1",
                                     _dir.string()};
    // Joining the session's group lets the destructor's signal and wait cover this daemon too.
    if (Spawn(args, DaemonEnvironment(_dir, _address), _sessionGroup) == 0) {
        error = "gnome-keyring-daemon cannot be started";
        return false;
    }
    if (!WaitFor([&] {
            const std::string owner = SecretsOwner();
            // The name can be without an owner during the handover, so an empty answer means keep
            // waiting.
            return !owner.empty() && owner != previous;
        })) {
        error = "the keyring daemon was not replaced: " + ReadAll(_dir / "daemon.log");
        return false;
    }
    return true;
}

PrivateKeyring::~PrivateKeyring() {
    if (_sessionGroup > 0) {
        ::kill(-_sessionGroup, SIGTERM);
        // A negative id waits for any child in the group. The loop goes on after each reaped child
        // and after an interrupting signal, and ends once waitpid reports that none is left.
        while (::waitpid(-_sessionGroup, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    // Empty when mkdtemp failed. Removal comes last so that no daemon is still writing there, and
    // the error code overload keeps the destructor from throwing.
    if (!_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
}

}  // namespace Engine::Testing
