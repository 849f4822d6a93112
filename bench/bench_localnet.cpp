// brisko-localnet under load, in-process on loopback, over real HTTP with reused connections:
// - BM_VersionAndLogin_N_clients: N clients, each on its own connection and with its own account, alternate
//   windows of version checks ("35", no password) and logins ("500") against one server. Each client logs
//   in once before the first window, so the windows measure a player's repeated requests. The version
//   check is the peer: the same listener and connection work without a credential.
// - BM_Leaderboard: one client asks for the leaderboard ("299") of three servers in turn, seeded with
//   10, 10 000 and 300 000 accounts that all have statistics in the current round.
// - BM_PasswordCheck: one check of a stored password at today's cost, in turn with one at libsodium's
//   interactive limits (the cost passwords were stored at before), what a login costs when its password
//   was not checked in the last minutes.
// All are bounded by time, not by a number of requests.

#include "ChildProcess.h"
#include "RatioReporter.h"
#include "localnet/Database.h"
#include "localnet/FormData.h"
#include "localnet/GameStore.h"
#include "localnet/LocalnetServer.h"
#include "localnet/PasswordHash.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sodium.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using BenchSupport::ScratchDir;
using Brisko::Localnet::Database;
using Brisko::Localnet::FormData;
using Brisko::Localnet::GameStore;
using Brisko::Localnet::LocalnetOptions;
using Brisko::Localnet::LocalnetServer;

constexpr const char* Password = "bench password";
constexpr auto Window = std::chrono::milliseconds(750);
constexpr int Rounds = 2;

std::string Email(int i) {
    return "player" + std::to_string(i) + "@bench.example";
}

// A server over a data file seeded with `accounts` accounts in one transaction; all share one password
// hash (made once), and each has statistics in round 0 when `withStats` is set. Account i has id i.
class SeededServer {
public:
    SeededServer(int accounts, bool withStats) {
        LocalnetOptions options;
        options.gamePort = options.apiPort = options.nodePort = 0;
        options.dataDir = _dir.Path();
        {
            std::string error;
            options.PrepareDataDir(error);
            Database db(options.DatabaseFile());
            GameStore store(db);
            const std::string hash = Brisko::Localnet::PasswordHash::Hash(Password).value_or("");
            Database::Transaction transaction(db);
            for (int i = 1; i <= accounts; ++i) {
                const std::string email = Email(i);
                store.CreateAccount({email, hash, "device" + std::to_string(i), "", 0, 0});
                if (withStats) {
                    // Coins spread over many magnitudes, so the order is not the insertion order.
                    const std::string coins =
                        std::to_string((static_cast<std::uint64_t>(i) * 2654435761u) % 1000000007u) + "." +
                        std::to_string(i % 100);
                    store.SaveStats(*store.FindAccount(email), 0,
                                    {std::to_string(i * 7), "0", "0h 1m 0s", "0h 0m 1s", "0", "0", coins});
                }
            }
            transaction.Commit();
        }
        _server = std::make_unique<LocalnetServer>(options);
        _server->Start();
    }

    int Port() const { return _server->GamePort(); }

private:
    ScratchDir _dir;
    std::unique_ptr<LocalnetServer> _server;
};

std::unique_ptr<httplib::Client> Connect(int port) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    // As the game's HTTP client (libcurl) does.
    client->set_tcp_nodelay(true);
    client->set_read_timeout(60, 0);
    return client;
}

bool Post(httplib::Client& client, const char* script, const std::string& body, const char* expected) {
    auto res = client.Post(script, body, "application/x-www-form-urlencoded");
    return res && res->status == 200 && res->body == expected;
}

struct Load {
    std::vector<double> latenciesMs;
    double seconds = 0;
    std::size_t failures = 0;
};

// Every client sends its request back to back until the window closes; the window's length is the time
// until the last reply arrived.
Load RunWindow(std::vector<std::unique_ptr<httplib::Client>>& clients, const char* script,
               const std::vector<std::string>& bodies, const char* expected) {
    std::vector<std::vector<double>> perClient(clients.size());
    std::atomic<std::size_t> failures{0};
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + Window;
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < clients.size(); ++c) {
        threads.emplace_back([&, c] {
            while (Clock::now() < end) {
                const Clock::time_point sent = Clock::now();
                if (!Post(*clients[c], script, bodies[c], expected)) {
                    ++failures;
                }
                perClient[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Load load;
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    load.failures = failures;
    for (const auto& latencies : perClient) {
        load.latenciesMs.insert(load.latenciesMs.end(), latencies.begin(), latencies.end());
    }
    return load;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void Report(benchmark::State& state, const char* prefix, const std::vector<Load>& windows) {
    std::vector<double> all;
    double requests = 0;
    double seconds = 0;
    std::size_t failures = 0;
    for (const Load& load : windows) {
        all.insert(all.end(), load.latenciesMs.begin(), load.latenciesMs.end());
        requests += static_cast<double>(load.latenciesMs.size());
        seconds += load.seconds;
        failures += load.failures;
    }
    const std::string p(prefix);
    state.counters[p + "_per_s"] = seconds > 0 ? requests / seconds : 0;
    state.counters[p + "_p50_ms"] = Percentile(all, 0.50);
    state.counters[p + "_p99_ms"] = Percentile(all, 0.99);
    state.counters[p + "_failed"] = static_cast<double>(failures);
}

void VersionAndLogin(benchmark::State& state, int clientCount) {
    SeededServer server(clientCount, false);
    std::vector<std::unique_ptr<httplib::Client>> clients;
    std::vector<std::string> versionBodies;
    std::vector<std::string> loginBodies;
    for (int i = 1; i <= clientCount; ++i) {
        clients.push_back(Connect(server.Port()));
        versionBodies.push_back(FormData::Encode({{"get", "35"}}));
        loginBodies.push_back(
            FormData::Encode({{"get", "500"}, {"username", Email(i)}, {"password", Password}}));
    }
    // One login each first, in parallel, as players who have just opened the game.
    {
        std::vector<std::thread> first;
        for (int c = 0; c < clientCount; ++c) {
            first.emplace_back([&, c] { Post(*clients[c], "/connect/conAH.php", loginBodies[c], "1"); });
        }
        for (std::thread& thread : first) {
            thread.join();
        }
    }
    for (auto _ : state) {
        std::vector<Load> version;
        std::vector<Load> login;
        for (int round = 0; round < Rounds; ++round) {
            version.push_back(RunWindow(clients, "/connect/versions.php", versionBodies, "0.0.1;0"));
            login.push_back(RunWindow(clients, "/connect/conAH.php", loginBodies, "1"));
        }
        Report(state, "version", version);
        Report(state, "login", login);
    }
}

constexpr int ClientCounts[] = {1, 8, 64, 200};

std::string VersionAndLoginName(int clients) {
    return "BM_VersionAndLogin_" + std::to_string(clients) + "_clients";
}

// One name per client count: the summary reads each run's counters by its name.
const bool versionAndLoginRegistered = [] {
    for (int clients : ClientCounts) {
        benchmark::RegisterBenchmark(VersionAndLoginName(clients).c_str(), VersionAndLogin, clients)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

constexpr int LeaderboardSizes[] = {10, 10'000, 300'000};

void BM_Leaderboard(benchmark::State& state) {
    std::vector<std::unique_ptr<SeededServer>> servers;
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int size : LeaderboardSizes) {
        servers.push_back(std::make_unique<SeededServer>(size, true));
        clients.push_back(Connect(servers.back()->Port()));
    }
    const std::string body =
        FormData::Encode({{"get", "299"}, {"username", Email(1)}, {"password", Password}});
    std::vector<std::vector<double>> latencies(servers.size());
    for (auto _ : state) {
        // The servers take turns, so a slower moment of the machine falls on all three alike.
        const Clock::time_point end = Clock::now() + 3 * Window;
        for (int turn = 0; Clock::now() < end || turn < 3; ++turn) {
            const std::size_t s = static_cast<std::size_t>(turn) % servers.size();
            const Clock::time_point sent = Clock::now();
            auto res = clients[s]->Post("/connect/conAH.php", body, "application/x-www-form-urlencoded");
            if (!res || res->status != 200 || res->body.find(';') == std::string::npos) {
                state.SkipWithError("the leaderboard request failed");
                return;
            }
            latencies[s].push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        }
    }
    for (std::size_t s = 0; s < servers.size(); ++s) {
        state.counters["median_us_" + std::to_string(LeaderboardSizes[s])] = Percentile(latencies[s], 0.5);
    }
}

BENCHMARK(BM_Leaderboard)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PasswordCheck(benchmark::State& state) {
    using Brisko::Localnet::PasswordHash;
    const std::string today = PasswordHash::Hash(Password).value_or("");
    char before[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(before, Password, std::strlen(Password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        state.SkipWithError("no memory to hash at the interactive limits");
        return;
    }
    std::vector<double> todayMs;
    std::vector<double> beforeMs;
    for (auto _ : state) {
        const Clock::time_point end = Clock::now() + 2 * Window;
        while (Clock::now() < end || todayMs.size() < 3) {
            const std::pair<const char*, std::vector<double>*> turns[] = {{today.c_str(), &todayMs},
                                                                          {before, &beforeMs}};
            for (const auto& [hash, times] : turns) {
                const Clock::time_point start = Clock::now();
                benchmark::DoNotOptimize(PasswordHash::Verify(hash, Password));
                times->push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        }
    }
    state.counters["today_ms"] = Percentile(todayMs, 0.5);
    state.counters["interactive_ms"] = Percentile(beforeMs, 0.5);
}

BENCHMARK(BM_PasswordCheck)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        for (int clients : ClientCounts) {
            const std::string name = VersionAndLoginName(clients);
            const std::string what = "login vs version, " + std::to_string(clients) + " clients";
            if (auto login = r.Counter(name, "login_per_s"), version = r.Counter(name, "version_per_s");
                login && version && *version > 0) {
                std::printf("%-40s %9.1f /s vs %9.1f /s (version check): %.2fx\n", what.c_str(), *login,
                            *version, *login / *version);
            }
        }
        BenchSupport::RatioReporter::Goal("login p99 at 64 clients",
                                          r.Counter(VersionAndLoginName(64), "login_p99_ms"), 100, "ms");
        for (int size : {10'000, 300'000}) {
            auto ours = r.Counter("BM_Leaderboard", "median_us_" + std::to_string(size));
            auto peer = r.Counter("BM_Leaderboard", "median_us_10");
            if (ours && peer && *peer > 0) {
                std::printf("%-40s %9.1f us vs %9.1f us (10 accounts): %.2fx (goal: under 2x)\n",
                            ("leaderboard at " + std::to_string(size) + " accounts").c_str(), *ours, *peer,
                            *ours / *peer);
            }
        }
        if (auto ours = r.Counter("BM_PasswordCheck", "today_ms"),
            peer = r.Counter("BM_PasswordCheck", "interactive_ms");
            ours && peer && *peer > 0) {
            std::printf("%-40s %9.1f ms vs %9.1f ms (interactive limits): %.2fx\n",
                        "password check, OWASP cost", *ours, *peer, *ours / *peer);
        }
    });
}
