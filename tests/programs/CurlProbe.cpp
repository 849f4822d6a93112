// One GET with the engine's HTTP client, in a program linked like the game's (libcurl loaded at the first
// request, CurlOnDemand.cpp), printing whether libcurl was mapped before and after and what came back.
//   curl_probe <url>
// The tests run it with the system's libcurl and with one that cannot be loaded.

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libcurl") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: curl_probe <url>\n");
        return 2;
    }
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Debug);
    Engine::Log::SetMinimumConsoleLevel(Engine::LogLevel::Debug);
    Engine::HttpClient client;
    std::printf("mapped before: %s\n", LibcurlMapped() ? "yes" : "no");
    std::fflush(stdout);
    const auto operation = client.Get(argv[1]);
    for (int i = 0; i < 30'000 && !operation->IsDone(); ++i) {
        client.DispatchCompletions();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Engine::HttpResponse& response = operation->Response();
    std::printf("mapped after: %s\n", LibcurlMapped() ? "yes" : "no");
    std::printf("%s, code %ld, body \"%s\", error \"%s\"\n", Engine::HttpStatusName(response.status),
                response.code, response.body.c_str(), response.error.c_str());
    return 0;
}
