/*
 * These tests run the score upload from the game's side and check what reached the server, whether
 * the game asked to quit and which reason it gave. Most use the real local server, whose
 * leaderboard shows independently whether a score arrived; a stub stands in where a fixed reply or
 * an error is needed. Uploads are routines, so each test starts one, detaches it and steps frames
 * until the routine has filled an optional.
 */
#include "online/ScoreUpload.h"

#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"
#include "online/OnlineTest.h"
#include "online/StubGameServer.h"

#include <gtest/gtest.h>

namespace Brisko::Testing {
namespace {

using Game::Logic::Currencies::Wallet;
using Game::Logic::Online::OnlinePrefs;
using Game::Logic::Online::ScoreUpload;

constexpr const char* Email = "scorer@example.com";
constexpr const char* Password = "pw";

// Every test starts with a verified account on the server and the same credentials in the game's
// preferences. Both are needed: CreateAccount works outside the game, and the upload sends the
// stored e-mail and password.
class ScoreUploadTest : public OnlineTest {
public:
    ScoreUploadTest() {
        CreateAccount(Email, Password, "score-device");
        OnlinePrefs::SetText(OnlinePrefs::Email, Email);
        OnlinePrefs::SetText(OnlinePrefs::Password, Password);
    }

    // Asks the server directly and not the game; "0" is the answer while no score has been saved.
    std::string Leaderboard() {
        return PostGame("conAH.php", {{"get", "299"}, {"username", Email}, {"password", Password}});
    }

    // The order follows the request's fields tt, tcr, timeT, timeR, openP, reinvest and coins, as
    // the body in the last test shows.
    static ScoreUpload::ScoreTexts Texts(std::string coins) {
        return {"10", "2", "00:01:00", "00:00:10", "1", "0", std::move(coins)};
    }
};

TEST_F(ScoreUploadTest, TheWalletsSaveUploadsTheStatisticsOnceInstalled) {
    auto statistics = Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>();
    statistics->SetTotalTaps(321);
    Wallet::AddTapCoins(Engine::Decimal::Parse("1234.50"));

    // Before the online layer is wired the wallet only logs.
    Wallet::save();
    // Gives a request sent by mistake time to arrive before the board is read as empty.
    StepFor(0.5);
    EXPECT_TRUE(log.ContainsText("Wallet: no game server is configured; score not uploaded"));
    EXPECT_EQ(Leaderboard(), "0");

    ScoreUpload::Install();
    Wallet::save();
    ASSERT_TRUE(StepUntil([&] { return log.Contains(Engine::LogLevel::Debug, "1"); }));
    const std::string board = Leaderboard();
    // Coins come directly before taps. The commas on both sides make whole fields match, and the
    // final zero of 1234.50 must survive.
    EXPECT_NE(board.find(",1234.50,321,"), std::string::npos) << board;
}

// Save-and-close quits only once the game server has saved the score ("1"); a refusal or a failed request
// keeps the game running and gives the reason.
TEST_F(ScoreUploadTest, SaveAndCloseQuitsOnlyWhenTheServerSavedTheScore) {
    struct Case {
        std::string name;
        std::string baseUrl;
        std::string password;
        // Empty when the score was saved, which is also the only case that must request a quit.
        std::string reason;
    };
    StubGameServer failing;
    failing.SetMode(StubGameServer::Mode::Status500);
    const std::vector<Case> cases = {
        {"saved", settings.GameServerBaseUrl(), Password, ""},
        {"refused", settings.GameServerBaseUrl(), "wrong", std::string(ScoreUpload::RefusedText)},
        {"HTTP 500", failing.BaseUrl(), Password, std::string(ScoreUpload::UnreachableText)},
        {"server down", StubGameServer::ClosedPortUrl(), Password, std::string(ScoreUpload::UnreachableText)},
    };
    for (const Case& c : cases) {
        // The failures end at once; a generous timeout keeps the stored case safe on a busy machine.
        UseGameServer(c.baseUrl);
        OnlinePrefs::SetText(OnlinePrefs::Password, c.password);
        // The saved case leaves a quit request behind, which would make the refusals after it look
        // like quits.
        runtime->GetDisplay().ClearQuitRequest();
        std::optional<std::string> reason;
        // The routine reaches its captures through the lambda object, so run and reason must stay
        // in scope until it finishes; the wait below sees to that.
        auto run = [&]() -> Engine::Routine<> { reason = co_await ScoreUpload::sScoreCo(Texts("5")); };
        Utils::RoutineRunner::StartRoutine(run()).Detach();
        ASSERT_TRUE(StepUntil([&] { return reason.has_value(); })) << c.name;
        EXPECT_EQ(*reason, c.reason) << c.name;
        EXPECT_EQ(runtime->GetDisplay().QuitRequested(), c.reason.empty()) << c.name;
    }
}

// Offline, save-and-close sends nothing and does not quit: the score waits, and goes up with the totals of
// the moment the session is online again; the mark survives a restart until then.
TEST_F(ScoreUploadTest, OfflineTheScoreWaitsAndGoesUpOnceOnline) {
    using Game::Logic::Online::OnlineSession;
    auto statistics = Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>();
    statistics->SetTotalTaps(77);
    OnlineSession::SetOffline(true);
    std::optional<std::string> reason;
    auto run = [&]() -> Engine::Routine<> { reason = co_await ScoreUpload::sScoreCo(Texts("5")); };
    Utils::RoutineRunner::StartRoutine(run()).Detach();
    ASSERT_TRUE(StepUntil([&] { return reason.has_value(); }));
    EXPECT_EQ(*reason, OnlineSession::ScoreQueuedText);
    EXPECT_FALSE(runtime->GetDisplay().QuitRequested());
    EXPECT_TRUE(OnlineSession::ScoreQueued());
    StepFor(1);
    EXPECT_EQ(Leaderboard(), "0") << "nothing was sent";

    // Restart ends the run without saving, so the queued mark has to be written to the store
    // first.
    Store().Flush();
    Restart();
    EXPECT_TRUE(OnlineSession::ScoreQueued());
    // The total differs from the 77 at queueing time, so finding 90 on the board proves that the
    // totals are read when the score is sent.
    Game::Logic::Storage::DataStorage::Get<Game::Logic::Statistics::StatisticData>()->SetTotalTaps(90);
    OnlineSession::SendQueuedScore();
    ASSERT_TRUE(StepUntil([&] { return !OnlineSession::ScoreQueued(); }));
    const std::string board = Leaderboard();
    EXPECT_NE(board.find(",90,"), std::string::npos) << board;
}

TEST_F(ScoreUploadTest, AnyReplyIsLoggedAndReturned) {
    StubGameServer stub;
    stub.On("298", "2");
    UseGameServer(stub.BaseUrl());
    // The outer optional tells that the routine has finished, the inner one whether a reply came
    // at all.
    std::optional<std::optional<std::string>> reply;
    auto run = [&]() -> Engine::Routine<> { reply = co_await ScoreUpload::UploadCo(Texts("1,5")); };
    Utils::RoutineRunner::StartRoutine(run()).Detach();
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(*reply, std::optional<std::string>("2"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "2"));
    // The whole body is compared, so field order and escaping count too: the decimal comma in
    // "1,5" is sent unchanged as %2C.
    EXPECT_EQ(stub.Last().body,
              "get=298&username=scorer%40example.com&password=pw&tt=10&tcr=2&timeT=00%3A01%3A00&"
              "timeR=00%3A00%3A10&openP=1&reinvest=0&coins=1%2C5");
}

}  // namespace
}  // namespace Brisko::Testing
