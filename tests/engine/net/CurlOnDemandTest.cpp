// libcurl loaded at the first request, as the game's programs do (CurlOnDemand.cpp): the probe program is
// linked that way and sends one request to a loopback server, once with the system's libcurl and once
// with a file in its place that cannot be loaded.

#include "engine/device/TempDir.h"
#include "engine/net/LoopbackServer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Engine::Testing::LoopbackServer;
using Engine::Testing::TempDir;

// An exit code of -1 stands for a probe that could not be started or did not end by itself.
struct ProbeRun {
    int exitCode = -1;
    std::string output;  // standard output and error
};

ProbeRun RunProbe(const std::string& environment, const std::string& url) {
    // The program and the address are quoted for the shell, but the environment part is not: "-u
    // LD_LIBRARY_PATH" has to split into two arguments for env. Standard error is joined in
    // because the expected log lines are searched in the same text.
    const std::string command =
        "env " + environment + " '" + std::string(CURL_PROBE_PROGRAM) + "' '" + url + "' 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop; shorter pieces are appended
    // by their real length.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // The status from pclose packs more than the exit code, and a program ended by a signal has
    // none.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CurlOnDemandTest, LibcurlIsLoadedAtTheFirstRequestOrItsFailureLoggedAndTheRequestRefused) {
    LoopbackServer server;
    server.Http().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hi", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    TempDir broken;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the probe starts.
    std::ofstream(broken.Path() / "libcurl.so.4") << "not a library";

    struct Case {
        const char* name;
        std::string environment;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the system's libcurl",
         "-u LD_LIBRARY_PATH",
         {"mapped before: no\n", "[debug] HttpClient: libcurl.so.4 loaded at its first use\n",
          "mapped after: yes\n", "\nCompleted, code 200, body \"hi\", error \"\"\n"}},
        {"a libcurl that cannot be loaded",
         "LD_LIBRARY_PATH=" + broken.Path().string(),
         {"mapped before: no\n", "[error] HttpClient: unable to load libcurl.so.4 (", "mapped after: no\n",
          "\nRefused, code 0, body \"\", error \"unable to parse URLs (libcurl not loaded, or out of "
          "memory)\"\n"}},
    };
    for (const Case& c : cases) {
        // Both runs must exit with 0: a library that fails to load is a refused request, not a
        // crash.
        const ProbeRun run = RunProbe(c.environment, server.Url("/hello"));
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        // Each piece is searched by itself, so their order is not checked.
        for (const std::string& line : c.lines) {
            EXPECT_NE(run.output.find(line), std::string::npos) << c.name << ": " << line << "\n"
                                                                << run.output;
        }
    }
}

}  // namespace
