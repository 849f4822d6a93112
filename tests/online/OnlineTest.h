#pragma once
// The online layer's test bench: a real brisko-localnet in-process on loopback port 0 over a fresh data
// folder, and a headless game runtime over a real preference store (SQLite) with the engine's HTTP client,
// whose settings point at that server. Frames are stepped while real time passes, so replies arrive as they
// would in the game. Restart() ends the game's run without any save (like a killed process) and starts the
// next run on the same store; the server keeps running.

#include "core/RoutineRunner.h"
#include "engine/base/Log.h"
#include "engine/device/MemoryClipboard.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "localnet/LocalnetServer.h"
#include "online/OnlineSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

class OnlineTest : public ::testing::Test {
public:
    static constexpr double FrameSeconds = 0.05;

    OnlineTest();
    ~OnlineTest() override;

    // (Re)starts the server over the same data folder.
    void StartServer();
    void StopServer();
    // Ends the game's run without saving and starts the next on the same store and settings.
    void Restart();
    // Ends the run and continues on another device: its own data folder (store, device identifier).
    void UseDevice(const std::string& name);

    // The shipped development settings with the game server and chain URLs moved to the test server.
    Game::Logic::Online::OnlineSettings SettingsForServer() const;
    // The same settings with the game server at another base URL (a closed port, a test server).
    void UseGameServer(const std::string& baseUrl, double totalTimeoutSeconds = 20);

    // Frames a wait may take: 1000 game seconds, and at least 20 seconds of real time (each frame sleeps a
    // millisecond). The bound counts frames, not real time, so a loaded machine, which slows the frames and
    // the servers' replies alike, stretches the real time it grants instead of failing the wait.
    static constexpr int MaxWaitFrames = 20'000;

    // Steps frames while real time passes until the condition holds; false after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = MaxWaitFrames);
    // A bound given as real time: as many frames as milliseconds, so at least that long.
    bool StepUntil(const std::function<bool()>& condition, std::chrono::milliseconds atLeast) {
        return StepUntil(condition, static_cast<int>(atLeast.count()));
    }
    // Steps frames for this much game time (real time passes with them, so replies keep arriving).
    void StepFor(double gameSeconds);

    Engine::PreferenceStore& Store() { return *runtime->Prefs(); }
    std::string Pref(std::string_view key) { return Store().GetString(key).value_or("<absent>"); }
    std::optional<int32_t> PrefInt(std::string_view key) { return Store().GetInt(key); }

    // A plain form post to the test server's game scripts, outside the game (for set-up).
    std::string PostGame(const std::string& script, const Fields& fields);
    // Registers and verifies an account through the protocol.
    void CreateAccount(const std::string& email, const std::string& password, const std::string& ident);
    // The last code mailed to the address.
    std::string LastCode(const std::string& email);
    // Balance of an address in a token's smallest unit.
    std::int64_t Units(const std::string& address, const std::string& token);

    Engine::Testing::TempDir dir;
    Engine::LogCapture log;
    Engine::MemoryClipboard clipboard;
    std::unique_ptr<Localnet::LocalnetServer> server;
    std::unique_ptr<Engine::Runtime> runtime;
    Game::Logic::Online::OnlineSettings settings;
    std::string device = "phone";

private:
    void StartRuntime();
};

}  // namespace Brisko::Testing
