#include "online/OnlineTest.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localnet/LocalnetAdmin.h"
#include "online/OnlinePrefs.h"
#include "online/checkHighscoreA_21.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace Brisko::Testing {
namespace {

using Game::Logic::Online::checkHighscoreA_21;
using Game::Logic::Online::OnlinePrefs;

// The high-score popup's leaderboard panel with twelve row objects (two more than it fills) and the
// prize-pool text, over a viewer account of the test server.
class LeaderboardTest : public OnlineTest {
protected:
    static constexpr size_t RowObjects = 12;

    LeaderboardTest() {
        CreateAccount("viewer@brisko.test", "pw", "viewer-device");
        OnlinePrefs::SetText(OnlinePrefs::Email, "viewer@brisko.test");
        OnlinePrefs::SetText(OnlinePrefs::Password, "pw");
        Engine::GameObject* object = Engine::GameObject::Create<Engine::RectTransform>("Leaderboard");
        object->SetActive(false);
        panel = object->AddComponent<checkHighscoreA_21>();
        std::vector<Engine::GameObject*> rows;
        for (size_t i = 0; i < RowObjects; ++i) {
            Engine::GameObject* row = Engine::GameObject::Create<Engine::RectTransform>(
                "Row" + std::to_string(i), object->GetTransform());
            Engine::GameObject* label =
                Engine::GameObject::Create<Engine::RectTransform>("Label", row->GetTransform());
            rowTexts.push_back(label->AddComponent<Engine::UI::Text>());
            rowTexts.back()->SetText("row " + std::to_string(i));
            rows.push_back(row);
        }
        panel->SetRankingObjects(rows);
        Engine::GameObject* prize =
            Engine::GameObject::Create<Engine::RectTransform>("Prize", object->GetTransform());
        winning = prize->AddComponent<Engine::UI::Text>();
        winning->SetText("old prize pool");
        panel->SetTxtWinning(winning);
    }

    void Show() { panel->GetGameObject()->SetActive(true); }
    void Hide() { panel->GetGameObject()->SetActive(false); }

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

    std::vector<std::string> Rows() const {
        std::vector<std::string> texts;
        for (const Engine::UI::Text* text : rowTexts) {
            texts.push_back(text->GetText());
        }
        return texts;
    }

    checkHighscoreA_21* panel = nullptr;
    std::vector<Engine::UI::Text*> rowTexts;
    Engine::UI::Text* winning = nullptr;
};

TEST_F(LeaderboardTest, TwelveRowsFromTheServerFillTheFirstTenRowsAndThePrizePool) {
    CreatePlayers(12);
    ASSERT_TRUE(server->Admin().SetPrizePool("5000 ZVQ").ok);
    Show();
    // Reset at once, before the reply.
    EXPECT_EQ(winning->GetText(), "");
    EXPECT_EQ(Rows()[0], "...");
    ASSERT_TRUE(StepUntil([&] { return !winning->GetText().empty(); }));
    EXPECT_EQ(winning->GetText(), "Prize pool: 5000 ZVQ");

    const std::vector<std::string> rows = Rows();
    for (size_t r = 0; r < checkHighscoreA_21::ShownRows; ++r) {
        // Best first: the player with the most coins is the last one.
        const int player = 11 - static_cast<int>(r);
        const std::string expected = "#" + std::to_string(r + 1) + "  " + Name(player) +
                                     "***@brisko.test | " + std::to_string(100 * (player + 1)) + " | " +
                                     std::to_string(10 + player) + " | 0h 1m 0s";
        EXPECT_EQ(rows[r], expected);
    }
    // The eleventh and twelfth rows of the reply are not used; their objects keep the placeholder.
    EXPECT_EQ(rows[10], "row 10");
    EXPECT_EQ(rows[11], "row 11");
}

TEST_F(LeaderboardTest, NoLeaderboardLeavesThePlaceholders) {
    // No account has uploaded statistics: the server answers "0".
    Show();
    // The panel writes the reply to the log.
    ASSERT_TRUE(StepUntil([&] { return log.Contains(Engine::LogLevel::Debug, "0"); }));
    StepFor(0.5);
    const std::vector<std::string> rows = Rows();
    for (size_t r = 0; r < checkHighscoreA_21::ShownRows; ++r) {
        EXPECT_EQ(rows[r], "...");
    }
    EXPECT_EQ(winning->GetText(), "");
}

TEST_F(LeaderboardTest, UnreachableServerLeavesThePlaceholders) {
    UseGameServer("http://127.0.0.1:1/");
    Show();
    ASSERT_TRUE(StepUntil([&] { return log.ContainsText("Game server request 299 failed"); }));
    StepFor(0.5);
    EXPECT_EQ(Rows()[0], "...");
    EXPECT_EQ(winning->GetText(), "");
}

// Each showing resets the rows and asks again; a reply that arrives after hiding is not written.
TEST_F(LeaderboardTest, EachShowingResetsAndAsksAgainAndHidingDropsTheReply) {
    CreatePlayers(1);
    Show();
    Hide();
    StepFor(1.0);
    EXPECT_EQ(winning->GetText(), "");
    EXPECT_EQ(Rows()[0], "...");

    Show();
    ASSERT_TRUE(StepUntil([&] { return !winning->GetText().empty(); }));
    EXPECT_EQ(Rows()[0], "#1  aa***@brisko.test | 100 | 10 | 0h 1m 0s");
    Hide();
    Show();
    EXPECT_EQ(Rows()[0], "...");
    EXPECT_EQ(winning->GetText(), "");
    ASSERT_TRUE(StepUntil([&] { return !winning->GetText().empty(); }));
    EXPECT_EQ(Rows()[0], "#1  aa***@brisko.test | 100 | 10 | 0h 1m 0s");
    EXPECT_EQ(Rows()[1], "...");
}

}  // namespace
}  // namespace Brisko::Testing
