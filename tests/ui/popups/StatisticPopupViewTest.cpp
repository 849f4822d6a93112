#include "ui/popups/InfoPopupsTestSupport.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/StatisticPopupView.h"

#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Wallet;
using Statistics::StatisticData;
using Testing::StubGameServer;
using UI::Popups::StatisticPopupView;
using UI::Views::Popup;

namespace {

struct StatisticPopupViewTest : Testing::InfoPopupsTest {
    StatisticPopupView* Popup() { return Registered<StatisticPopupView>(Popup::Statistic); }
    std::shared_ptr<StatisticData> Statistics() { return Storage::DataStorage::Get<StatisticData>(); }
    // The six values as shown.
    std::vector<std::string> Shown() {
        const StatisticPopupView::Labels l = Popup()->GetLabels();
        return {l.totalTaps->GetText(), l.gameTaps->GetText(), l.totalTime->GetText(),
                l.gameTime->GetText(),  l.openBox->GetText(),  l.reinvests->GetText()};
    }
    // The six values as the record has them.
    std::vector<std::string> Expected() {
        auto s = Statistics();
        return {std::to_string(s->TotalTaps()),
                std::to_string(s->CurrentSessionTaps()),
                Utils::Helpers::GetFormattedTime(s->TotalPlayTime()),
                Utils::Helpers::GetFormattedTime(s->CurrentSessionPlayTime()),
                std::to_string(s->DroppedPackages()),
                std::to_string(s->ReinvestsCount())};
    }
    bool Quits() const { return runtime->GetDisplay().QuitRequested(); }
};

// The game screen's Statistic and Close buttons both open the popup; it is the one Instance.
TEST_F(StatisticPopupViewTest, BothButtonsOpenThePopup) {
    Boot();
    ShowGameScreen();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(StatisticPopupView::Instance(), Popup());
    for (Engine::UI::Button* button : {GameScreen()->StatisticButton(), GameScreen()->CloseButton()}) {
        button->Press();
        Run(1);
        EXPECT_TRUE(IsOpen(Popup::Statistic));
        Popup()->CloseButton()->Press();
        Run(1);
        EXPECT_FALSE(IsOpen(Popup::Statistic));
    }
    EXPECT_FALSE(Quits());
}

// The labels follow the record every second, while the popup is open and while it is hidden.
TEST_F(StatisticPopupViewTest, LabelsFollowTheRecordEverySecond) {
    Boot();
    ShowGameScreen();
    GameScreen()->StatisticButton()->Press();
    Run(1.1);
    auto statistics = Statistics();
    statistics->SetTotalTaps(1234);
    statistics->SetCurrentSessionTaps(56);
    statistics->SetDroppedPackages(7);
    statistics->SetReinvestsCount(2);
    const std::vector<std::string> first = Expected();
    Run(1.1);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_EQ(Shown()[0], "1234");
    EXPECT_EQ(Shown()[1], "56");
    // Play time goes on by itself.
    Run(2.1);
    EXPECT_NE(Shown()[3], first[3]);
    EXPECT_EQ(Shown(), Expected());

    Popup()->CloseButton()->Press();
    Run(1);
    statistics->SetTotalTaps(99999);
    Run(1.1);
    EXPECT_EQ(Shown()[0], "99999");
}

// The upload carries the record's values and the plain coin balance; the game quits once the server has
// saved it, and stays on a failure or a refusal (saying why), after which the action can be tried again.
TEST_F(StatisticPopupViewTest, SaveAndCloseUploadsAndQuitsOnlyWhenSaved) {
    Boot();
    ShowGameScreen();
    GameScreen()->CloseButton()->Press();
    Run(1);
    auto statistics = Statistics();
    statistics->SetTotalTaps(321);
    statistics->SetCurrentSessionTaps(12);
    statistics->SetDroppedPackages(3);
    statistics->SetReinvestsCount(1);
    Wallet::AddTapCoins(Engine::Decimal::Parse("1234.50") - Wallet::TapCoins());

    const std::string note = Popup()->NoteLabel()->GetText();
    StubGameServer failing;
    failing.SetMode(StubGameServer::Mode::Status500);
    UseGameServer(failing.BaseUrl());
    Popup()->SaveAndCloseButton()->Press();
    // The reply comes in real time, after the server has read the request.
    EXPECT_TRUE(StepUntil([&] {
        return Popup()->NoteLabel()->GetText() == Game::Logic::Online::ScoreUpload::UnreachableText;
    }));
    EXPECT_FALSE(failing.Last().body.empty());
    EXPECT_FALSE(Quits());
    EXPECT_TRUE(IsOpen(Popup::Statistic));

    // A refusal is no save: the game stays and says so.
    StubGameServer refusing;
    refusing.On("298", "2");
    UseGameServer(refusing.BaseUrl());
    Popup()->SaveAndCloseButton()->Press();
    EXPECT_EQ(Popup()->NoteLabel()->GetText(), note);
    ASSERT_TRUE(StepUntil(
        [&] { return Popup()->NoteLabel()->GetText() == Game::Logic::Online::ScoreUpload::RefusedText; }));
    EXPECT_FALSE(Quits());

    StubGameServer server;
    server.On("298", "1");
    UseGameServer(server.BaseUrl());
    Popup()->SaveAndCloseButton()->Press();
    ASSERT_TRUE(StepUntil([&] { return Quits(); }));
    const std::string body = server.Last().body;
    for (const std::string& field :
         {std::string("get=298"), std::string("tt=321"), std::string("tcr=12"), std::string("openP=3"),
          std::string("reinvest=1"), std::string("coins=1234.50")}) {
        EXPECT_NE(body.find(field), std::string::npos) << field << " in " << body;
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "1"));
}

// Without any network the action keeps the game open.
TEST_F(StatisticPopupViewTest, SaveAndCloseWithoutNetworkKeepsTheGameOpen) {
    Boot();
    ShowGameScreen();
    GameScreen()->CloseButton()->Press();
    Run(1);
    UseGameServer(StubGameServer::ClosedPortUrl());
    Popup()->saveAndClose();
    // The refused connection ends the request; nothing more happens.
    ASSERT_TRUE(StepUntil([&] { return log.ContainsText("Game server request 298 failed"); }));
    Run(1);
    EXPECT_FALSE(Quits());
    EXPECT_TRUE(IsOpen(Popup::Statistic));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// Hiding the popup before the reply stops the request: the answer that follows does not end the game.
TEST_F(StatisticPopupViewTest, HidingThePopupStopsTheUpload) {
    Boot();
    ShowGameScreen();
    GameScreen()->CloseButton()->Press();
    Run(1);
    StubGameServer server;
    server.On("298", "1");
    UseGameServer(server.BaseUrl());
    Popup()->saveAndClose();
    Popup()->SetInvisible();
    EXPECT_FALSE(StepUntil([&] { return Quits(); }, std::chrono::milliseconds(1500)));
}

}  // namespace
