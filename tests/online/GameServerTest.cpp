/*
 * Checks the game server client at its boundary: the path and form body each request produces, and
 * the reply or log line each outcome gives. Requests are awaited in a coroutine that Call starts
 * and steps to its end, so the tests read as plain function calls. A stub server records what was
 * sent or fails on demand, while the fixture's own server supplies a real answer. Which one is
 * asked depends on the last UseGameServer call, and credentials come from the stored preferences
 * at the moment a request is built.
 */
#include "online/GameServer.h"

#include "core/RoutineRunner.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineTest.h"
#include "online/StubGameServer.h"
#include "zorveksdk/provider/NetworkConfig.h"

#include <gtest/gtest.h>

#include <optional>

namespace Brisko::Testing {
namespace {

using Game::Logic::Online::GameServerCall;
using Game::Logic::Online::GameServerReply;
using Game::Logic::Online::GameServerRequest;
using Game::Logic::Online::OnlinePrefs;

// Takes the request by value, so the coroutine's frame owns a copy while it is suspended. The
// target of out must stay alive until the reply has been written.
Engine::Routine<> CallCo(GameServerRequest request, std::optional<GameServerReply>* out) {
    *out = co_await GameServerCall{request};
}

class GameServerTest : public OnlineTest {
protected:
    // Starts the routine detached and steps the game until the reply is there. If none comes, the
    // wait is recorded as a failure and the result is empty, which is why callers assert it before
    // reading it.
    std::optional<GameServerReply> Call(const GameServerRequest& request) {
        std::optional<GameServerReply> reply;
        Utils::RoutineRunner::StartRoutine(CallCo(request, &reply)).Detach();
        EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
        return reply;
    }
};

TEST_F(GameServerTest, EveryRequestSendsItsFieldsInOrderToItsScript) {
    StubGameServer stub;
    UseGameServer(stub.BaseUrl());
    OnlinePrefs::SetText(OnlinePrefs::Email, "a@b.c");
    // A space, an ampersand and an equals sign would break the form body if sent raw. The expected
    // bodies show them as %20, %26 and %3D.
    OnlinePrefs::SetText(OnlinePrefs::Password, "p w&=");
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, "zrv1abc");

    GameServerRequest::Statistics statistics{"10", "-2", "01:00:00", "00:01:00", "3", "4", "12,5"};
    struct Case {
        GameServerRequest request;
        std::string path;
        std::string body;
    };
    // The preferences are set before this table because building a request reads them. Register
    // and Verify carry the credentials passed to them instead of the stored ones. Whole bodies are
    // compared as text, so field order counts too: the payment confirmation puts its hash before
    // get, unlike the others.
    const std::vector<Case> cases = {
        {GameServerRequest::VersionCheck(), "/connect/versions.php", "get=35"},
        {GameServerRequest::Login(), "/connect/conAH.php", "get=500&username=a%40b.c&password=p%20w%26%3D"},
        {GameServerRequest::ReadBoundAddress(), "/connect/conAH.php",
         "get=200&username=a%40b.c&password=p%20w%26%3D"},
        {GameServerRequest::BindAddress(), "/connect/conAH.php",
         "get=201&username=a%40b.c&password=p%20w%26%3D&zrvwA=zrv1abc"},
        {GameServerRequest::Register("n@m.o", "pw", "dev1"), "/connect/conAH.php",
         "get=206&username=n%40m.o&password=pw&ident=dev1"},
        {GameServerRequest::Verify("n@m.o", "pw", "123456"), "/connect/conAH.php",
         "get=207&username=n%40m.o&password=pw&v=123456"},
        {GameServerRequest::Balances(), "/connect/conAH.php",
         "get=297&username=a%40b.c&password=p%20w%26%3D&zrvwA=zrv1abc"},
        {GameServerRequest::BalanceAndRound(), "/connect/conAH.php",
         "get=291&username=a%40b.c&password=p%20w%26%3D&zrvwA=zrv1abc"},
        {GameServerRequest::UploadStatistics(statistics), "/connect/conAH.php",
         "get=298&username=a%40b.c&password=p%20w%26%3D&tt=10&tcr=-2&timeT=01%3A00%3A00&timeR=00%3A01%3A00&"
         "openP=3&"
         "reinvest=4&coins=12%2C5"},
        {GameServerRequest::Leaderboard(), "/connect/conAH.php",
         "get=299&username=a%40b.c&password=p%20w%26%3D"},
        {GameServerRequest::PaymentConfirmation(std::string(64, 'a')), "/connect/pms_AH.php",
         "hash=" + std::string(64, 'a') + "&get=525"},
    };
    for (const Case& c : cases) {
        std::optional<GameServerReply> reply = Call(c.request);
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->transportFailed) << c.path;
        EXPECT_EQ(reply->text, "ok");
        StubGameServer::Request seen = stub.Last();
        // Many cases share one script path, so a failure is labelled with the request's operation.
        EXPECT_EQ(seen.path, c.path) << c.request.Operation();
        EXPECT_EQ(seen.body, c.body) << c.request.Operation();
        EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded") << c.request.Operation();
    }
}

// The same request is built before and after the e-mail is stored, and only the second carries it.
// Missing credentials stay in the form as empty fields and are not left out.
TEST_F(GameServerTest, CredentialsAreReadWhenTheRequestIsBuilt) {
    // Absent preferences read as the empty text.
    EXPECT_EQ(GameServerRequest::Login().FormFields(),
              (GameServerRequest::Fields{{"get", "500"}, {"username", ""}, {"password", ""}}));
    OnlinePrefs::SetText(OnlinePrefs::Email, "x@y.z");
    EXPECT_EQ(GameServerRequest::Login().FormFields(),
              (GameServerRequest::Fields{{"get", "500"}, {"username", "x@y.z"}, {"password", ""}}));
}

// No stub is set here, so the fixture's server answers. Its text holds the client version and the
// round, separated by a semicolon and not yet parsed.
TEST_F(GameServerTest, RepliesOfTheRealServerArriveAsText) {
    std::optional<GameServerReply> reply = Call(GameServerRequest::VersionCheck());
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->transportFailed);
    EXPECT_EQ(reply->text, "0.0.1;0");
}

// Here a failure still ends the await: the caller gets a reply object with transportFailed set and
// an empty text, so an error page's body can't be taken for an answer. The cause goes to the log
// only.
TEST_F(GameServerTest, TransportFailuresNeverYieldAReply) {
    struct Case {
        std::string name;
        StubGameServer::Mode mode;
        std::string log;
    };
    // The first 500 in each line is the login request's get number and not an HTTP status, as the
    // 404 and timeout cases show.
    const std::vector<Case> cases = {
        {"HTTP 500", StubGameServer::Mode::Status500, "Game server request 500 failed: HTTP status 500"},
        {"HTTP 404", StubGameServer::Mode::Status404, "Game server request 500 failed: HTTP status 404"},
        {"timeout", StubGameServer::Mode::Hang, "Game server request 500 failed: Timeout"},
    };
    for (const Case& c : cases) {
        StubGameServer stub;
        stub.SetMode(c.mode);
        // The short limit makes the hanging server end in a timeout quickly.
        UseGameServer(stub.BaseUrl(), 0.5);
        // Clears earlier cases' lines, so that a match can only come from this request.
        log.Clear();
        std::optional<GameServerReply> reply = Call(GameServerRequest::Login());
        ASSERT_TRUE(reply) << c.name;
        EXPECT_TRUE(reply->transportFailed) << c.name;
        EXPECT_EQ(reply->text, "") << c.name;
        EXPECT_TRUE(log.ContainsText(c.log)) << c.name;
    }

    // With nothing listening on the port, the connection itself fails, which is logged differently
    // from a bad status or a timeout.
    UseGameServer(StubGameServer::ClosedPortUrl());
    std::optional<GameServerReply> reply = Call(GameServerRequest::Login());
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->transportFailed);
    EXPECT_TRUE(log.ContainsText("Game server request 500 failed: ConnectionFailed"));
}

// The configuration is asked for MainNet, yet both addresses must be the local test server's, so
// chain calls made through it stay on this machine.
TEST_F(GameServerTest, TheCurrentSettingsGiveTheChainLibraryItsServiceAddresses) {
    zorveksdk::provider::NetworkConfig config(zorveksdk::provider::Network::MainNet);
    EXPECT_EQ(config.APIUri(), "http://127.0.0.1:" + std::to_string(server->ApiPort()));
    EXPECT_EQ(config.NodeUri(), "http://127.0.0.1:" + std::to_string(server->NodePort()));
}

// An empty address is caught before anything is sent, and the log says "not sent" where other
// failures say "failed". The caller still gets a failed reply and is not left waiting.
TEST_F(GameServerTest, NoConfiguredServerFailsAtOnce) {
    UseGameServer("");
    std::optional<GameServerReply> reply = Call(GameServerRequest::Login());
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->transportFailed);
    EXPECT_TRUE(log.ContainsText("Game server request 500 not sent: no game server is configured"));
}

}  // namespace
}  // namespace Brisko::Testing
