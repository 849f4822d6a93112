#include "ui/popups/InfoPopupsTestSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/checkHighscoreA_21.h"
#include "ui/popups/hscorePopupView.h"

#include <string>
#include <vector>

using namespace Brisko;
using Testing::StubGameServer;
using UI::Popups::checkHighscoreA_21;
using UI::Popups::hscorePopupView;
using UI::Views::Popup;

namespace {

struct HScorePopupViewTest : Testing::InfoPopupsTest {
    hscorePopupView* Popup() { return Registered<hscorePopupView>(Popup::HScore); }
    checkHighscoreA_21* Board() {
        const std::vector<checkHighscoreA_21*> boards =
            Popup()->GetGameObject()->GetComponentsInChildren<checkHighscoreA_21>(true);
        return boards.size() == 1 ? boards[0] : nullptr;
    }
    std::string Row(size_t i) {
        auto* text = Board()->RankingObjects().at(i)->GetComponentInChildren<Engine::UI::Text>(true);
        return text != nullptr ? text->GetText() : "<no text>";
    }
    std::string Prize() { return Board()->TxtWinning()->GetText(); }
};

// The popup holds one leaderboard panel with ten rows; it opens and closes at once (no animation), and
// every opening asks for the ranking again.
TEST_F(HScorePopupViewTest, OpeningFetchesTheRankingEachTime) {
    StubGameServer server;
    server.On("299", "500;0,alice,1234.50,321,1h;0,bob,99,10,2m;");
    Boot();
    UseGameServer(server.BaseUrl());
    ShowGameScreen();
    ASSERT_NE(Popup(), nullptr);
    ASSERT_NE(Board(), nullptr);
    ASSERT_EQ(Board()->RankingObjects().size(), checkHighscoreA_21::ShownRows);

    GameScreen()->HscoreButton()->Press();
    EXPECT_TRUE(IsOpen(Popup::HScore));
    EXPECT_EQ(Row(0), "...");
    ASSERT_TRUE(StepUntil([&] { return !Prize().empty(); }));
    EXPECT_EQ(Prize(), "Prize pool: 500");
    EXPECT_EQ(Row(0), "#1  alice | 1234.50 | 321 | 1h");
    EXPECT_EQ(Row(1), "#2  bob | 99 | 10 | 2m");
    EXPECT_EQ(Row(2), "...");

    Popup()->CloseButton()->Press();
    Frame();
    EXPECT_FALSE(IsOpen(Popup::HScore));

    server.On("299", "900;0,carol,5,1,1s;");
    GameScreen()->HscoreButton()->Press();
    EXPECT_EQ(Row(0), "...");
    ASSERT_TRUE(StepUntil([&] { return Prize() == "Prize pool: 900"; }));
    EXPECT_EQ(Row(0), "#1  carol | 5 | 1 | 1s");
    EXPECT_EQ(Row(1), "...");
}

}  // namespace
