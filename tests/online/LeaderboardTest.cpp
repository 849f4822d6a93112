#include "online/OnlineTest.h"

#include "core/Helpers.h"
#include "engine/base/Decimal.h"
#include "localnet/LocalnetAdmin.h"
#include "online/LeaderboardFlow.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Testing {
namespace {

using Game::Logic::Online::LeaderboardEntry;
using Game::Logic::Online::LeaderboardFlow;
using Game::Logic::Online::OnlinePrefs;
using Game::Logic::Online::OnlineSession;

// The high-score popup's leaderboard, as its flow, over a viewer account of the test server.
class LeaderboardTest : public OnlineTest {
protected:
    LeaderboardTest() {
        CreateAccount("viewer@brisko.test", "pw", "viewer-device");
        OnlinePrefs::SetText(OnlinePrefs::Email, "viewer@brisko.test");
        OnlinePrefs::SetText(OnlinePrefs::Password, "pw");
        board = std::make_unique<LeaderboardFlow>();
    }

    void Show() { board->Show(); }
    void Hide() { board->Hide(); }
    std::string Prize() const { return board->PrizePool(); }

    // Accounts with uploaded statistics: player i has 100 * (i + 1) coins.
    void CreatePlayers(int count) {
        std::vector<std::future<void>> work;
        for (int i = 0; i < count; ++i) {
            work.push_back(std::async(std::launch::async, [this, i] {
                const std::string email = Name(i) + "-player@brisko.test";
                const std::string password = "pw" + std::to_string(i);
                CreateAccount(email, password, "device" + std::to_string(i));
                EXPECT_EQ(PostGame("conAH.php", {{"get", "298"},
                                                 {"username", email},
                                                 {"password", password},
                                                 {"tt", std::to_string(10 + i)},
                                                 {"tcr", "1"},
                                                 {"timeT", "0h 1m 0s"},
                                                 {"timeR", "0h 0m 1s"},
                                                 {"openP", "0"},
                                                 {"reinvest", "0"},
                                                 {"coins", std::to_string(100 * (i + 1))}}),
                          "1");
            }));
            if (work.size() == 4) {
                for (auto& w : work) {
                    w.get();
                }
                work.clear();
            }
        }
        for (auto& w : work) {
            w.get();
        }
    }

    // The leaderboard masks an address to its first two characters: player i shows as Name(i) + "***".
    static std::string Name(int i) { return std::string(2, static_cast<char>('a' + i)); }

    // Each row as "#rank|player|coins|taps|time", or the placeholder.
    static std::string Text(const std::optional<LeaderboardEntry>& entry) {
        if (!entry) {
            return std::string(LeaderboardFlow::Placeholder);
        }
        return "#" + std::to_string(entry->rank) + "|" + entry->player + "|" + entry->coins + "|" +
               entry->taps + "|" + entry->time;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& entry : board->Rows()) {
            rows.push_back(Text(entry));
        }
        return rows;
    }
    void UploadViewerCoins(const std::string& coins) {
        ASSERT_EQ(PostGame("conAH.php", {{"get", "298"},
                                         {"username", "viewer@brisko.test"},
                                         {"password", "pw"},
                                         {"tt", "4321"},
                                         {"tcr", "1"},
                                         {"timeT", "2h 0m 0s"},
                                         {"timeR", "0h 0m 1s"},
                                         {"openP", "0"},
                                         {"reinvest", "0"},
                                         {"coins", coins}}),
                  "1");
    }

    std::unique_ptr<LeaderboardFlow> board;
};

TEST_F(LeaderboardTest, TwelveRowsFromTheServerFillTheFirstTenRowsAndThePrizePool) {
    CreatePlayers(12);
    ASSERT_TRUE(server->Admin().SetPrizePool("5000 ZVQ").ok);
    Show();
    // Reset at once, before the reply.
    EXPECT_EQ(Prize(), "");
    EXPECT_EQ(Rows()[0], "...");
    ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); }));
    EXPECT_EQ(Prize(), "Prize pool: 5000 ZVQ");

    const std::vector<std::string> rows = Rows();
    for (size_t r = 0; r < LeaderboardFlow::ShownRows; ++r) {
        // Best first: the player with the most coins is the last one.
        const int player = 11 - static_cast<int>(r);
        const std::string expected = "#" + std::to_string(r + 1) + "|" + Name(player) + "***@brisko.test|" +
                                     Utils::Helpers::FormatAmount(Engine::Decimal(100 * (player + 1))) + "|" +
                                     std::to_string(10 + player) + "|0h 1m 0s";
        EXPECT_EQ(rows[r], expected);
    }
    EXPECT_EQ(rows[0], "#1|ll***@brisko.test|1.2K|21|0h 1m 0s");
    // The viewer has no score this round: no row is its own.
    EXPECT_FALSE(board->OwnRow().has_value());
    EXPECT_FALSE(board->PinnedRow().has_value());
    // The eleventh and twelfth rows of the reply are not used.
    ASSERT_EQ(rows.size(), 10u);
    for (int player : {0, 1}) {
        for (const std::string& row : rows) {
            EXPECT_EQ(row.find(Name(player) + "***"), std::string::npos) << row;
        }
    }
}

// Offline, the board says it is unavailable and asks nothing; it fills once the server is reached again.
TEST_F(LeaderboardTest, OfflineTheBoardSaysSoAndFillsWhenTheServerIsBack) {
    CreatePlayers(1);
    ASSERT_TRUE(server->Admin().SetPrizePool("70 ZVQ").ok);
    OnlineSession::SetOffline(true);
    Show();
    StepFor(1);
    EXPECT_EQ(Prize(), OnlineSession::LeaderboardOfflineText);
    EXPECT_EQ(Rows()[0], "...");
    OnlineSession::SetOffline(false);
    ASSERT_TRUE(StepUntil([&] { return Prize() == "Prize pool: 70 ZVQ"; }));
    EXPECT_NE(Rows()[0].find(Name(0) + "***"), std::string::npos);
}

TEST_F(LeaderboardTest, NoLeaderboardLeavesThePlaceholders) {
    // No account has uploaded statistics: the server answers "0".
    Show();
    // The panel writes the reply to the log.
    ASSERT_TRUE(StepUntil([&] { return log.Contains(Engine::LogLevel::Debug, "0"); }));
    StepFor(0.5);
    const std::vector<std::string> rows = Rows();
    for (size_t r = 0; r < LeaderboardFlow::ShownRows; ++r) {
        EXPECT_EQ(rows[r], "...");
    }
    EXPECT_EQ(Prize(), "");
}

TEST_F(LeaderboardTest, UnreachableServerLeavesThePlaceholders) {
    UseGameServer("http://127.0.0.1:1/");
    Show();
    ASSERT_TRUE(StepUntil([&] { return log.ContainsText("Game server request 299 failed"); }));
    StepFor(0.5);
    EXPECT_EQ(Rows()[0], "...");
    EXPECT_EQ(Prize(), "");
}

// Each showing resets the rows and asks again; a reply that arrives after hiding is not written.
TEST_F(LeaderboardTest, EachShowingResetsAndAsksAgainAndHidingDropsTheReply) {
    CreatePlayers(1);
    Show();
    Hide();
    StepFor(1.0);
    EXPECT_EQ(Prize(), "");
    EXPECT_EQ(Rows()[0], "...");

    Show();
    ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); }));
    EXPECT_EQ(Rows()[0], "#1|aa***@brisko.test|100|10|0h 1m 0s");
    Hide();
    Show();
    EXPECT_EQ(Rows()[0], "...");
    EXPECT_EQ(Prize(), "");
    ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); }));
    EXPECT_EQ(Rows()[0], "#1|aa***@brisko.test|100|10|0h 1m 0s");
    EXPECT_EQ(Rows()[1], "...");
}

// The server names the asking player's own place: among the ten it is highlighted where it stands, below
// them it is pinned under the rows with its rank.
TEST_F(LeaderboardTest, ThePlayersOwnPlaceIsMarkedInTheRowsOrPinnedUnderThem) {
    CreatePlayers(12);
    struct Case {
        const char* coins;
        std::optional<size_t> ownRow;
        std::string pinned;
    };
    const Case cases[] = {
        {"650", 6, "-"},
        {"5000000.75", 0, "-"},
        {"150", std::nullopt, "#12|vi***@brisko.test|150|4.32K|2h 0m 0s"},
        {"1", std::nullopt, "#13|vi***@brisko.test|1|4.32K|2h 0m 0s"},
    };
    for (const Case& c : cases) {
        UploadViewerCoins(c.coins);
        Show();
        ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); })) << c.coins;
        EXPECT_EQ(board->OwnRow(), c.ownRow) << c.coins;
        if (c.ownRow) {
            EXPECT_EQ(Rows()[*c.ownRow].substr(0, Rows()[*c.ownRow].find('|', 4)),
                      "#" + std::to_string(*c.ownRow + 1) + "|vi***@brisko.test")
                << c.coins;
        }
        EXPECT_EQ(board->PinnedRow() ? Text(board->PinnedRow()) : "-", c.pinned) << c.coins;
        Hide();
    }
}

}  // namespace
}  // namespace Brisko::Testing
