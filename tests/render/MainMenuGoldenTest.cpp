#include "engine/backend/sdl/SdlBackend.h"

#include "GameWindow.h"
#include "content/CanvasBuilder.h"
#include "content/GameScreenBuilder.h"
#include "content/GameStore.h"
#include "content/InfoPopupsBuilder.h"
#include "content/LoginPrefab.h"
#include "core/RoutineRunner.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "online/OnlineSettings.h"
#include "online/StubGameServer.h"
#include "render/GoldenImage.h"
#include "ui/popups/checkHighscoreA_21.h"
#include "ui/screens/Login.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace Engine {
namespace {

GameObject* FindNamed(GameObject* root, std::string_view name) {
    if (root->Name() == name) {
        return root;
    }
    for (const auto& child : root->Children()) {
        if (GameObject* found = FindNamed(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The canvas with the main menu on screen, drawn by the real renderer on the offscreen driver.
class MainMenuGoldenTest : public ::testing::Test {
protected:
    // Opens the window and builds the canvas over the store (none: the runtime has no store).
    void Show(std::shared_ptr<PreferenceStore> store = nullptr) {
        SdlBackendOptions options;
        options.offscreen = true;
        options.audio = false;
        options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
        backend = SdlBackend::Create(options);
        ASSERT_TRUE(backend);
        runtime = std::make_unique<Runtime>();
        if (store) {
            runtime->SetPrefs(std::move(store));
        }
        GameObject::Create("Runner")->AddComponent<Brisko::Utils::RoutineRunner>();
        Brisko::Content::LoginPrefab::Register();
        if (withPopups) {
            Brisko::Content::GameScreenBuilder::Register();
            Brisko::Content::InfoPopupsBuilder::Register();
        }
        runtime->BeginBuild();
        ASSERT_NE(Brisko::Content::CanvasBuilder::Build(*runtime->Scenes().ActiveScene()), nullptr);
        runtime->EndBuild();
        Brisko::UI::Views::UIMediator::Instance()->ShowMainMenuScreen();
        runtime->RunFrames(3, 1.0 / 60.0);
        menu = dynamic_cast<Brisko::UI::Screens::MainMenuScreenView*>(
            Brisko::UI::Views::ScreenNavigator<Brisko::UI::Views::Screen>::Instance().CurrentScreenView());
        ASSERT_NE(menu, nullptr);
    }

    auto Draw() {
        RenderList frame;
        frame.SetClearColor(Color::Black());
        UI::UISystem::Instance().Draw(frame);
        return backend->RenderToImage(frame);
    }

    LogCapture log;
    // The game screen and the info popups are built too.
    bool withPopups = false;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Runtime> runtime;
    Brisko::UI::Screens::MainMenuScreenView* menu = nullptr;
};

// The main menu's canvas after boot, and with its log-in panel uncovered, in a few draw calls (the pictures,
// with the room behind them, are ScreenSizesGoldenTest's goldens).
TEST_F(MainMenuGoldenTest, MainMenuDrawsInFewCalls) {
    ASSERT_NO_FATAL_FAILURE(Show());
    const auto check = [&](const char* file) {
        auto image = Draw();
        ASSERT_EQ(image->Width(), 540);
        ASSERT_EQ(image->Height(), 960);
        image->WritePng(Testing::ArtifactsDir() / file);
        EXPECT_LT(backend->Stats().drawCalls, 20);
    };
    check("main-menu-canvas.png");
    menu->StartGameButton()->Press();
    runtime->RunFrames(2, 1.0 / 60.0);
    check("main-menu-login-canvas.png");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// The log-in panel's cards as the player meets them: the log-in form, its error shown in the info line,
// and the registration form; each with labels above its fields, the bold title and the close button.
TEST_F(MainMenuGoldenTest, LoginPanelStatesMatchTheirGoldens) {
    ASSERT_NO_FATAL_FAILURE(Show());
    menu->StartGameButton()->Press();
    runtime->RunFrames(2, 1.0 / 60.0);
    auto* login = menu->GetGameObject()->GetComponentInChildren<Brisko::UI::Screens::Login>();
    ASSERT_NE(login, nullptr);
    const auto check = [&](const char* golden) {
        runtime->RunFrames(2, 1.0 / 60.0);
        const auto result = Testing::CompareWithGolden(*Draw(), golden);
        EXPECT_TRUE(result.passed) << result.message;
    };
    login->openLogin();
    check("login-form");
    // Both fields empty: the login says so in its info line.
    login->TryLogin();
    EXPECT_EQ(login->GetParts().txtLogHint->GetText(), "Check your Inputs!");
    check("login-error");
    login->openRegistration();
    check("login-register");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// A store whose device key went missing: the saved password cannot be opened, and the main menu says so
// until the player goes on to log in.
TEST_F(MainMenuGoldenTest, MainMenuTellsThePlayerTheSavedLoginCannotBeOpened) {
    Testing::TempDir dir;
    {
        auto store = Brisko::Content::OpenGameStore(dir.Path());
        store->SetString("wallet", "the player's password");
        store->Flush();
    }
    std::filesystem::remove(dir / "device.key");
    ASSERT_NO_FATAL_FAILURE(Show(Brisko::Content::OpenGameStore(dir.Path())));

    GameObject* notice = FindNamed(menu->GetGameObject(), "Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    auto* text = FindNamed(notice, "Text")->GetComponent<UI::Text>();
    EXPECT_EQ(text->GetText(), Brisko::UI::Screens::MainMenuScreenView::SecretsUnreadableNotice);
    const RectTransform* box = notice->GetComponent<RectTransform>();
    EXPECT_LE(text->BlockHeight(text->Lines(box->GetRect().width).size()), box->GetRect().height);
    const auto artifacts = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(artifacts);
    Draw()->WritePng(artifacts / "main-menu-secrets-unreadable.png");

    menu->StartGameButton()->Press();
    runtime->RunFrames(2, 1.0 / 60.0);
    EXPECT_FALSE(notice->ActiveInHierarchy());
}

// The wallet panel with an address and a key: both in the mono font in groups of four that wrap between
// groups, inside their boxes, with the sentence on what the key is (kept as login-wallet.png).
TEST_F(MainMenuGoldenTest, WalletPanelShowsTheAddressAndKeyInWholeGroups) {
    ASSERT_NO_FATAL_FAILURE(Show());
    menu->StartGameButton()->Press();
    runtime->RunFrames(2, 1.0 / 60.0);
    auto* login = menu->GetGameObject()->GetComponentInChildren<Brisko::UI::Screens::Login>();
    ASSERT_NE(login, nullptr);
    const Brisko::UI::Screens::Login::Parts& parts = login->GetParts();
    for (GameObject* other : {parts.chooser.Get(), parts.pLogin.Get(), parts.pImport.Get(), parts.pReg.Get(),
                              parts.pVerify.Get()}) {
        other->SetActive(false);
    }
    parts.pAddress->SetActive(true);
    using Brisko::UI::Screens::Login;
    parts.txtAddress->SetText(Login::Grouped("Address:\nzrv1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"));
    parts.txtPK->SetText(
        Login::Grouped("Private Key:\n9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"));
    runtime->RunFrames(2, 1.0 / 60.0);
    for (UI::Text* text : {parts.txtAddress.Get(), parts.txtPK.Get()}) {
        EXPECT_EQ(text->GetFontStyle(), UI::FontStyle::Mono);
        const Rect box = text->GetRectTransform()->GetRect();
        const std::vector<std::string>& lines = text->Lines(box.width);
        EXPECT_LE(text->BlockHeight(lines.size()), box.height) << text->GetText();
        ASSERT_GE(lines.size(), 2u);
        // After the caption, every line holds whole groups of four (the last group may be shorter).
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            std::istringstream words(lines[i]);
            for (std::string group; words >> group;) {
                EXPECT_EQ(group.size(), 4u) << lines[i];
            }
        }
    }
    // The sentence on the key, whole inside its box.
    bool note = false;
    for (UI::Text* text : parts.pAddress->GetComponentsInChildren<UI::Text>()) {
        if (text->GetText() == Login::KeyNote) {
            note = true;
            const Rect box = text->GetRectTransform()->GetRect();
            EXPECT_LE(text->BlockHeight(text->Lines(box.width).size()), box.height);
        }
    }
    EXPECT_TRUE(note);
    const auto result = Testing::CompareWithGolden(*Draw(), "login-wallet");
    EXPECT_TRUE(result.passed) << result.message;
}

// The high-score popup's table over a reply with a long name and the player's own place below the ten: the
// header, the rows in the number style, and the own row pinned and highlighted under them.
TEST_F(MainMenuGoldenTest, HighScoreTableMatchesItsGolden) {
    Brisko::Testing::StubGameServer server;
    std::string rows;
    const char* names[] = {"ra***@corvalo.io", "mo***@example.com", "a-very-long-player-name@corvalo.example",
                           "li***@mail.test",  "ko***@corvalo.io",  "be***@example.com",
                           "zo***@corvalo.io", "ti***@mail.test",   "ha***@example.com",
                           "qu***@corvalo.io", "el***@mail.test"};
    const char* coins[] = {"1243000.5", "382.3000", "99000", "12500", "9999", "4200",
                           "1000",      "999.99",   "250",   "42",    "7"};
    for (size_t i = 0; i < std::size(names); ++i) {
        rows += std::to_string(i) + "," + names[i] + "," + coins[i] + "," + std::to_string(100000 / (i + 1)) +
                ",1" + std::to_string(i) + "h 2m 3s;";
    }
    server.On("299", "5,000 ZVQ;" + rows + "57,0,me***@corvalo.io,3.5,17,0h 4m 0s");
    withPopups = true;
    ASSERT_NO_FATAL_FAILURE(Show());
    auto settings = Brisko::Game::Logic::Online::OnlineSettings::Load();
    settings.SetGameServerBaseUrl(server.BaseUrl());
    Brisko::Game::Logic::Online::OnlineSettings::SetCurrent(settings);
    runtime->SetHttp(std::make_shared<HttpClient>(settings.Http()));
    Brisko::UI::Views::UIMediator::Instance()->ShowGameScreen();
    // Past the fade from the main menu.
    runtime->RunFrames(90, 1.0 / 60.0);
    Brisko::UI::Views::UIMediator::Instance()->OpenHScorePopup();
    // The reply comes over loopback in real time; the picture waits for it, frame by frame.
    auto* board = menu->GetTransform()
                      ->Root()
                      ->GetGameObject()
                      ->GetComponentInChildren<Brisko::UI::Popups::checkHighscoreA_21>(true);
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 2000 && board->Flow().PrizePool().empty(); ++i) {
        runtime->RunFrames(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(board->Flow().PrizePool(), "Prize pool: 5,000 ZVQ");
    runtime->RunFrames(2, 1.0 / 60.0);
    auto image = Draw();
    const auto result = Testing::CompareWithGolden(*image, "high-score-table");
    EXPECT_TRUE(result.passed) << result.message;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// A damaged store restored from its backup: the main menu says what happened and from when the progress is.
TEST_F(MainMenuGoldenTest, MainMenuTellsThePlayerTheDamagedStoreWasRestored) {
    DateTime now(2024, 5, 17, 10, 0, 0);
    DateTime::SetNowProvider([&now] { return now; });
    Testing::TempDir dir;
    {
        auto store = Brisko::Content::OpenGameStore(dir.Path());
        store->SetString("WalletData", R"({"_tapCoinsAmountStr":"100","_gemsAmountStr":""})");
        store->Flush();
        store->WaitForBackground();
    }
    Testing::TempDir::WriteAll(dir / "prefs.db", "not a database at all");
    now = DateTime(2024, 5, 17, 12, 0, 0);
    ASSERT_NO_FATAL_FAILURE(Show(Brisko::Content::OpenGameStore(dir.Path())));
    DateTime::SetNowProvider(nullptr);

    GameObject* notice = FindNamed(menu->GetGameObject(), "Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    auto* text = FindNamed(notice, "Text")->GetComponent<UI::Text>();
    EXPECT_EQ(text->GetText(),
              "Your saved game was damaged and was restored from the backup of 2024-05-17 10:00.");
    const RectTransform* box = notice->GetComponent<RectTransform>();
    EXPECT_LE(text->BlockHeight(text->Lines(box->GetRect().width).size()), box->GetRect().height);
    const auto artifacts = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(artifacts);
    Draw()->WritePng(artifacts / "main-menu-store-restored.png");
}

}  // namespace
}  // namespace Engine
