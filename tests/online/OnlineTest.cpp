/*
 * Runs the game runtime against a local test server, so online code can be tested with real HTTP
 * requests. Construction follows a fixed order: the server starts, its ports go into the settings,
 * and the runtime is built from those settings. Tests then advance the game frame by frame while
 * the server answers, and can also post to it directly or read its state through Admin.
 */
#include "online/OnlineTest.h"

#include "content/GameStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "localnet/FormData.h"

#include <httplib.h>

#include <thread>

namespace Brisko::Testing {

using Game::Logic::Online::OnlineSettings;

OnlineTest::OnlineTest() {
    StartServer();
    settings = SettingsForServer();
    StartRuntime();
}

OnlineTest::~OnlineTest() {
    // The runtime's HTTP client goes first, so the server is not kept waiting on open connections.
    runtime.reset();
    StopServer();
}

void OnlineTest::StartServer() {
    StopServer();
    Localnet::LocalnetOptions options;
    // Port 0 asks the system for a free port, so the real numbers are known only after Start, and
    // a new start may bring different ones. SettingsForServer reads them back from the server.
    options.gamePort = 0;
    options.apiPort = 0;
    options.nodePort = 0;
    options.dataDir = dir.Path() / "localnet";
    OnlineSettings shipped = OnlineSettings::Load();
    options.shopAddress = shipped.Shop().toAddress + "," + shipped.Buyer().toAddress;
    server = std::make_unique<Localnet::LocalnetServer>(options);
    ASSERT_TRUE(server->Start());
}

void OnlineTest::StopServer() {
    if (server) {
        server->Stop();
        server.reset();
    }
}

OnlineSettings OnlineTest::SettingsForServer() const {
    OnlineSettings result = OnlineSettings::Load();
    result.SetGameServerBaseUrl("http://127.0.0.1:" + std::to_string(server->GamePort()) + "/");
    zorveksdk::provider::NetworkSettings chain = result.Chain();
    zorveksdk::provider::NetworkEndpoints endpoints;
    endpoints.Api = "http://127.0.0.1:" + std::to_string(server->ApiPort());
    endpoints.Node = "http://127.0.0.1:" + std::to_string(server->NodePort());
    endpoints.Explorer = endpoints.Api + "/explorer/";
    // These networks share the same endpoints, so whichever of them the tested code picks leads to
    // the local server.
    for (auto network : {zorveksdk::provider::Network::MainNet, zorveksdk::provider::Network::TestNet,
                         zorveksdk::provider::Network::DevNet}) {
        chain.Set(network, endpoints);
    }
    result.SetChain(chain);
    return result;
}

void OnlineTest::UseGameServer(const std::string& baseUrl, double totalTimeoutSeconds) {
    settings.SetGameServerBaseUrl(baseUrl);
    Engine::HttpSettings http = settings.Http();
    http.totalTimeoutSeconds = totalTimeoutSeconds;
    settings.SetHttp(http);
    OnlineSettings::SetCurrent(settings);
    // The client takes its settings when constructed, so a new timeout needs a new client. The
    // changed member also carries over into later restarts.
    runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
}

void OnlineTest::StartRuntime() {
    Engine::RuntimeOptions options;
    options.dataDir = dir.Path() / device;
    runtime = std::make_unique<Engine::Runtime>(options);
    runtime->SetPrefs(
        std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(options.dataDir)));
    runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
    OnlineSettings::SetCurrent(settings);
    Engine::GameObject* object = Engine::GameObject::Create("Runner");
    object->AddComponent<Utils::RoutineRunner>();
    runtime->Step(0.0);
}

// Destroys the old runtime before building the new one; assigning over it would have both alive at
// once. The server keeps running.
void OnlineTest::Restart() {
    runtime.reset();
    StartRuntime();
}

void OnlineTest::UseDevice(const std::string& name) {
    device = name;
    Restart();
}

// Tests the condition before each frame and once after the last: with maxFrames 3 it is tested up
// to four times around three steps.
bool OnlineTest::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; !condition(); ++frame) {
        if (frame == maxFrames) {
            return false;
        }
        runtime->Step(FrameSeconds);
        // A short real pause per frame gives the server time to answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OnlineTest::StepFor(double gameSeconds) {
    const double end = Engine::Time::Now() + gameSeconds;
    // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, which
    // would otherwise cost an extra frame.
    while (Engine::Time::Now() < end - 1e-9) {
        runtime->Step(FrameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string OnlineTest::PostGame(const std::string& script, const Fields& fields) {
    httplib::Client client("127.0.0.1", server->GamePort());
    client.set_read_timeout(20, 0);
    auto result = client.Post(("/connect/" + script).c_str(), Localnet::FormData::Encode(fields),
                              "application/x-www-form-urlencoded");
    EXPECT_TRUE(result) << "the test server did not answer";
    return result ? result->body : std::string();
}

void OnlineTest::CreateAccount(const std::string& email, const std::string& password,
                               const std::string& ident) {
    ASSERT_EQ(PostGame("conAH.php",
                       {{"get", "206"}, {"username", email}, {"password", password}, {"ident", ident}}),
              "1");
    // LastCode is called only after the first request has succeeded, so it finds the code left in
    // the outbox.
    ASSERT_EQ(PostGame("conAH.php",
                       {{"get", "207"}, {"username", email}, {"password", password}, {"v", LastCode(email)}}),
              "1");
}

std::string OnlineTest::LastCode(const std::string& email) {
    auto outbox = server->Admin().Outbox(email);
    return outbox.empty() ? std::string() : outbox.back().code;
}

// Gives -1 when there is no balance to report, which keeps that apart from a balance of 0.
std::int64_t OnlineTest::Units(const std::string& address, const std::string& token) {
    return server->Admin().Balance(address, token).value_or(-1);
}

}  // namespace Brisko::Testing
