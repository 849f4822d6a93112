// tools/play.sh as `make play` runs it, on a copy of the script beside development settings that name free
// ports: it starts the local servers and waits until they answer, runs the game, and on Ctrl+C (typed into a
// real terminal) the game quits normally and saves, and no server is left listening.

#include "content/GameStore.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

using Engine::Testing::TempDir;

namespace {

// A port nobody listens on right now.
int FreePort() {
    // The address is zeroed, so its port is 0 and bind lets the kernel choose an unused one.
    // getsockname then reads the choice back in network byte order, which ntohs turns into the
    // plain number.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// A completed TCP connection to the loopback address counts as listening; a refused one gives
// false. Nothing is sent, so this says that the port is open, not that the server behind it
// answers correctly.
bool Listening(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "tools");
        std::filesystem::create_directories(dir.Path() / "data/settings");
        std::filesystem::create_directories(dir.Path() / "home");
        std::filesystem::copy_file(std::filesystem::path(BRISKO_SOURCE_DIR) / "tools/play.sh",
                                   dir.Path() / "tools/play.sh");
        // The shipped settings with every loopback port moved to a free one.
        std::string settings =
            ReadFile(std::filesystem::path(BRISKO_SOURCE_DIR) / "data/settings/localnet.json");
        // The colon in the pattern ties the match to a port in an address: with 40123 as the free
        // port, ":18780" becomes ":40123". The ports are stored in the order of this list, so
        // ports[0] is the replacement for 18780, which the test later looks for in the script's
        // output.
        for (const char* port : {"18780", "18781", "18782"}) {
            const int free = FreePort();
            ports.push_back(free);
            settings =
                std::regex_replace(settings, std::regex(std::string(":") + port), ":" + std::to_string(free));
        }
        std::ofstream(dir.Path() / "data/settings/localnet.json") << settings;
    }

    // Runs the copied play.sh in a new terminal; once `ready` was printed, types Ctrl+C.
    int PlayUntilCtrlC(const std::string& ready, std::string& output) {
        const std::string script = (dir.Path() / "tools/play.sh").string();
        const std::string build = BRISKO_BINARY_DIR;
        const std::string home = (dir.Path() / "home").string();
        int master = -1;
        // forkpty makes the new terminal the child's controlling terminal. That is why a byte
        // written to master can act as a typed key and raise SIGINT in the foreground process
        // group; a plain pipe would just deliver the byte.
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        // The child becomes the script. With HOME inside the temporary folder and XDG_DATA_HOME
        // removed, the saved game lands where the test reads it. An alarm survives exec, so a
        // script that hangs is ended by SIGALRM after 90 s, which also bounds the waitpid in the
        // parent. Exit code 127 means bash could not be started.
        if (pid == 0) {
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::alarm(90);
            ::execl("/bin/bash", "bash", script.c_str(), build.c_str(), "--frames", "1000000", nullptr);
            ::_exit(127);
        }
        bool typed = false;
        const auto start = std::chrono::steady_clock::now();
        char buffer[4096];
        // The 500 ms poll timeout brings control back here even when nothing is printed, so the 60
        // s limit is kept for a silent script too.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 500) < 0) {
                break;
            }
            // Input is handled before a hang-up: both flags can be set together, and the last
            // lines printed before the exit must still be read. Once the other side is closed and
            // drained, read returns 0 or an error and the loop ends.
            if ((p.revents & POLLIN) != 0) {
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                output.append(buffer, static_cast<size_t>(n));
            } else if ((p.revents & (POLLHUP | POLLERR)) != 0) {
                break;
            }
            // The search covers all the output so far because the ready text may be split between
            // two reads. The text stays in the output, so typed keeps Ctrl+C from being sent again
            // on later rounds.
            if (!typed && output.find(ready) != std::string::npos) {
                typed = true;
                for (int port : ports) {
                    EXPECT_TRUE(Listening(port)) << "port " << port << " while the game runs";
                }
                const char ctrlC = '\x03';
                EXPECT_EQ(::write(master, &ctrlC, 1), 1);
            }
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        // A script ended by a signal has no exit code and is reported as -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir dir;
    std::vector<int> ports;
};

TEST_F(PlayScriptTest, StartsTheServersRunsTheGameAndCtrlCSavesAndStopsEverything) {
    std::string output;
    const int exitCode = PlayUntilCtrlC("startup: main menu presented", output);
    // 130 is the shell convention for an end by Ctrl+C: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(exitCode, 130) << output;
    EXPECT_NE(output.find("play.sh: local servers at http://127.0.0.1:" + std::to_string(ports[0])),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("saved on quit"), std::string::npos) << output;
    for (int port : ports) {
        EXPECT_FALSE(Listening(port)) << "port " << port << " after the game ended";
    }
    const std::filesystem::path data = dir.Path() / "home/.local/share/brisko";
    EXPECT_NE(ReadFile(data / "localnet.log").find("game server:"), std::string::npos);
    // The store is opened after the script has ended, so the key found here was written to disk by
    // the game.
    std::unique_ptr<Engine::PreferenceStore> store = Brisko::Content::OpenGameStore(data);
    EXPECT_TRUE(store->HasKey("StatisticData"));
}

}  // namespace
