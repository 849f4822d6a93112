/*
 * Opens the high-score popup in a booted game, answers its request from a stub server, and
 * compares the table with the reply. The fixture looks the popup and its board up afresh on each
 * call. A test has to boot, point the game at the stub, set the reply and show the game screen
 * before it presses the high-score button. The prize text turning non-empty is the sign that a
 * reply has reached the table.
 */
#include "ui/popups/InfoPopupsTestSupport.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/checkHighscoreA_21.h"
#include "ui/popups/hscorePopupView.h"

#include <optional>
#include <string>
#include <vector>

using namespace Brisko;
using Testing::StubGameServer;
using UI::Popups::checkHighscoreA_21;
using UI::Popups::hscorePopupView;
using UI::Views::Popup;

namespace {

// A row's cells joined by "|".
std::string Joined(Engine::GameObject* row) {
    const std::vector<Engine::UI::Text*> cells = checkHighscoreA_21::Cells(row);
    std::string joined;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The separator goes before each cell but the first, so empty cells still count: five
        // cells with only the second filled give "|...|||".
        joined += (i > 0 ? "|" : "") + cells[i]->GetText();
    }
    return joined;
}

struct HScorePopupViewTest : Testing::InfoPopupsTest {
    // In Popup::HScore the name before :: is looked up among types and namespaces only, so it
    // still means the imported type although this method hides the plain name.
    hscorePopupView* Popup() { return Registered<hscorePopupView>(Popup::HScore); }
    checkHighscoreA_21* Board() {
        // The board has to be found while the popup is still closed. Two boards give null just as
        // none does, so a duplicate fails the same check.
        const std::vector<checkHighscoreA_21*> boards =
            Popup()->GetGameObject()->GetComponentsInChildren<checkHighscoreA_21>(true);
        return boards.size() == 1 ? boards[0] : nullptr;
    }
    std::string Row(size_t i) { return Joined(Board()->RankingObjects().at(i)); }
    std::string Prize() { return Board()->TxtWinning()->GetText(); }
};

// The popup holds one leaderboard panel with ten rows; it opens and closes at once (no animation), and
// every opening asks for the ranking again.
TEST_F(HScorePopupViewTest, OpeningFetchesTheRankingEachTime) {
    StubGameServer server;
    // Fields end with a semicolon: the prize first, then one field per row. Both rows start with
    // 0, yet they show as #1 and #2, so the rank comes from the order in the reply.
    server.On("299", "500;0,alice,1234.50,321,1h;0,bob,99,10,2m;");
    Boot();
    UseGameServer(server.BaseUrl());
    ShowGameScreen();
    ASSERT_NE(Popup(), nullptr);
    ASSERT_NE(Board(), nullptr);
    ASSERT_EQ(Board()->RankingObjects().size(), checkHighscoreA_21::ShownRows);

    GameScreen()->HscoreButton()->Press();
    EXPECT_TRUE(IsOpen(Popup::HScore));
    EXPECT_EQ(Row(0), "|...|||");
    ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); }));
    EXPECT_EQ(Prize(), "Prize pool: 500");
    EXPECT_EQ(Row(0), "#1|alice|1.23K|321|1h");
    EXPECT_EQ(Row(1), "#2|bob|99|10|2m");
    EXPECT_EQ(Row(2), "|...|||");

    Popup()->CloseButton()->Press();
    Frame();
    EXPECT_FALSE(IsOpen(Popup::HScore));

    server.On("299", "900;0,carol,5,1,1s;");
    GameScreen()->HscoreButton()->Press();
    EXPECT_EQ(Row(0), "|...|||");
    // Waits for the new amount, because a leftover 500 would also count as non-empty.
    ASSERT_TRUE(StepUntil([&] { return Prize() == "Prize pool: 900"; }));
    EXPECT_EQ(Row(0), "#1|carol|5|1|1s");
    EXPECT_EQ(Row(1), "|...|||");
}

// The table over a reply of good and bad rows: numbers in the game's style, a bad or short row skipped
// (logged, its place keeps the placeholder) while the rest fill, long names shortened inside their cell, and
// the player's own place, which the reply's trailing field names, highlighted in the rows or pinned under
// them.
TEST_F(HScorePopupViewTest, TheTableFormatsRowsSkipsBadOnesAndMarksThePlayersOwn) {
    Engine::LogCapture log;
    StubGameServer server;
    Boot();
    UseGameServer(server.BaseUrl());
    ShowGameScreen();
    const std::string longName = "a-very-long-player-name-that-never-fits@corvalo.example";
    // Ranks 3 and 7 have coins that are no number, rank 4 has four fields instead of five, rank 5
    // has no name and rank 6 the long one. The closing semicolon lets each case's trailing text
    // form a field of its own.
    const std::string rows =
        "0,alice,1234.50,321,1h 2m 3s;0,bob,382.3000,1999999,0h 5m 3s;0,carl,lots,5,1s;"
        "0,dan,5,1;0,,5,1,1s;0," +
        longName + ",7,2,3s;0,erin,1.2.3,4,5s;";
    struct Case {
        std::string trailing;
        // The rows' cells, "|"-joined; the placeholder row where a row is skipped.
        std::vector<std::string> shown;
        // Zero-based, while the reply's place counts from one: place 2 is index 1. Place 42 lies
        // outside the table, so it has no index here and is pinned instead.
        std::optional<size_t> own;
        std::string pinned;  // "" when hidden
    };
    const std::string skipped = "|...|||";
    // 1999999 shows as 1.99M, so digits are cut off, not rounded. "long" is a marker for the
    // separate checks below, and the eighth entry shows that the trailing field does not become a
    // row.
    const std::vector<std::string> shown = {"#1|alice|1.23K|321|1h 2m 3s",
                                            "#2|bob|382|1.99M|0h 5m 3s",
                                            skipped,
                                            skipped,
                                            skipped,
                                            "long",
                                            skipped,
                                            skipped};
    const std::vector<Case> cases = {
        {"", shown, std::nullopt, ""},
        {"2,0,bob,382.3000,1999999,0h 5m 3s", shown, 1, ""},
        {"6,0," + longName + ",7,2,3s", shown, 5, ""},
        {"42,0,me,15000,12,9h 0m 0s", shown, std::nullopt, "#42|me|15K|12|9h 0m 0s"},
        {"not a place", shown, std::nullopt, ""},
    };
    const Engine::Color plain = Engine::Color::White();
    for (const Case& c : cases) {
        server.On("299", "1000 ZVQ;" + rows + c.trailing);
        GameScreen()->HscoreButton()->Press();
        // Relies on the prize text having been emptied since the last case; otherwise the old text
        // would end the wait at once.
        ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); })) << c.trailing;
        Run(1);
        for (size_t i = 0; i < checkHighscoreA_21::ShownRows; ++i) {
            Engine::GameObject* row = Board()->RankingObjects()[i];
            const std::string expected = i < c.shown.size() ? c.shown[i] : skipped;
            if (expected == "long") {
                Engine::UI::Text* name = checkHighscoreA_21::Cells(row)[checkHighscoreA_21::PlayerCell];
                const std::string& text = name->GetText();
                EXPECT_EQ(longName.compare(0, text.size() - 3, text, 0, text.size() - 3), 0) << text;
                EXPECT_EQ(text.substr(text.size() - 3), checkHighscoreA_21::Ellipsis);
                EXPECT_LE(name->PreferredWidth(), name->GetRectTransform()->GetRect().width);
                EXPECT_LT(text.size(), longName.size());
            } else {
                EXPECT_EQ(Row(i), expected) << c.trailing << " row " << i;
            }
            // An empty optional equals no index, so without an own place in the table every row
            // must be plain.
            const bool own = c.own == i;
            EXPECT_EQ(row->GetComponent<Engine::UI::Image>()->GetColor() == plain, !own)
                << c.trailing << " row " << i;
            EXPECT_EQ(checkHighscoreA_21::Cells(row)[checkHighscoreA_21::PlayerCell]->GetFontStyle(),
                      own ? Engine::UI::FontStyle::Bold : Engine::UI::FontStyle::Regular);
        }
        Engine::GameObject* pinned = Board()->PinnedRow();
        EXPECT_EQ(pinned->ActiveInHierarchy(), !c.pinned.empty()) << c.trailing;
        if (!c.pinned.empty()) {
            EXPECT_EQ(Joined(pinned), c.pinned);
        }
        Popup()->CloseButton()->Press();
        Frame();
    }
    // Each bad row is logged by its rank.
    for (const char* problem :
         {"Unable to show leaderboard row 3: the coins are not a number", "Unable to read leaderboard row 4",
          "Unable to show leaderboard row 5: no player",
          "Unable to show leaderboard row 7: the coins are not a number",
          "Unable to read the player's own leaderboard place"}) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, problem)) << problem;
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
