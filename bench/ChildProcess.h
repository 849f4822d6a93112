#pragma once
// Runs a program as a child process for the start-up and memory benchmarks: extra environment variables,
// standard output read line by line (with the moment each line arrived), standard error discarded, and the
// peak resident memory the child reports of itself ("peak memory: N KiB", its VmHWM). wait4's ru_maxrss
// would not do: Linux carries the spawning process's high-water mark across exec into it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace BenchSupport {

// The CPU time of this process so far, all its threads, user and system: what a child reports of itself.
inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The line the game's summary (and the peers) print with their VmHWM.
inline constexpr const char* PeakMemoryPrefix = "peak memory: ";

struct ChildResult {
    bool started = false;
    int exitCode = -1;
    // The child's own report of its peak resident memory, in KiB (0 when it printed none).
    long peakRssKiB = 0;
    double seconds = 0;  // spawn to exit
};

// `onLine(line, secondsSinceSpawn)` is called for every line the child prints.
inline ChildResult RunChild(const std::vector<std::string>& argv,
                            const std::vector<std::string>& extraEnvironment,
                            const std::function<void(const std::string&, double)>& onLine = {}) {
    ChildResult result;
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e != nullptr; ++e) {
        environment.emplace_back(*e);
    }
    std::vector<char*> args, env;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    for (const std::string& e : environment) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    result.started = true;
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            if (line.rfind(PeakMemoryPrefix, 0) == 0) {
                result.peakRssKiB = std::strtol(line.c_str() + std::strlen(PeakMemoryPrefix), nullptr, 10);
            }
            if (onLine) {
                onLine(line, at);
            }
            pending.erase(0, end + 1);
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// This benchmark program's own path, to run it again as a peer.
inline std::string SelfPath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// A fresh folder under the temporary directory, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisko-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace BenchSupport
