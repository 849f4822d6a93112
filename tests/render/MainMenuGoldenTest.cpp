#include "engine/backend/sdl/SdlBackend.h"

#include "content/CanvasBuilder.h"
#include "content/GameStore.h"
#include "content/LoginPrefab.h"
#include "core/RoutineRunner.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "render/GoldenImage.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The main menu as the game shows it after boot, and with its log-in panel uncovered, drawn by the real
// renderer on the offscreen driver.
TEST(MainMenuGoldenTest, MainMenuMatchesItsGoldens) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    auto backend = SdlBackend::Create(options);
    ASSERT_TRUE(backend);
    LogCapture log;
    Runtime runtime;
    GameObject::Create("Runner")->AddComponent<Brisko::Utils::RoutineRunner>();
    Brisko::Content::LoginPrefab::Register();
    runtime.BeginBuild();
    ASSERT_NE(Brisko::Content::CanvasBuilder::Build(*runtime.Scenes().ActiveScene()), nullptr);
    runtime.EndBuild();
    Brisko::UI::Views::UIMediator::Instance()->ShowMainMenuScreen();
    runtime.RunFrames(3, 1.0 / 60.0);

    const auto check = [&](const char* golden) {
        RenderList frame;
        frame.SetClearColor(Color::Black());
        UI::UISystem::Instance().Draw(frame);
        auto image = backend->RenderToImage(frame);
        ASSERT_EQ(image->Width(), 540);
        ASSERT_EQ(image->Height(), 960);
        const auto result = Testing::CompareWithGolden(*image, golden);
        EXPECT_TRUE(result.passed) << result.message;
        EXPECT_LT(backend->Stats().drawCalls, 20);
    };
    check("main-menu");
    auto* menu = dynamic_cast<Brisko::UI::Screens::MainMenuScreenView*>(
        Brisko::UI::Views::ScreenNavigator<Brisko::UI::Views::Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    menu->StartGameButton()->Press();
    runtime.RunFrames(2, 1.0 / 60.0);
    check("main-menu-login");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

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

// A store whose device key went missing: the saved password cannot be opened, and the main menu says so
// until the player goes on to log in.
TEST(MainMenuGoldenTest, MainMenuTellsThePlayerTheSavedLoginCannotBeOpened) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    auto backend = SdlBackend::Create(options);
    ASSERT_TRUE(backend);
    Testing::TempDir dir;
    {
        auto store = Brisko::Content::OpenGameStore(dir.Path());
        store->SetString("wallet", "the player's password");
        store->Flush();
    }
    std::filesystem::remove(dir / "device.key");
    LogCapture log;
    Runtime runtime;
    runtime.SetPrefs(std::shared_ptr<PreferenceStore>(Brisko::Content::OpenGameStore(dir.Path())));
    GameObject::Create("Runner")->AddComponent<Brisko::Utils::RoutineRunner>();
    Brisko::Content::LoginPrefab::Register();
    runtime.BeginBuild();
    ASSERT_NE(Brisko::Content::CanvasBuilder::Build(*runtime.Scenes().ActiveScene()), nullptr);
    runtime.EndBuild();
    Brisko::UI::Views::UIMediator::Instance()->ShowMainMenuScreen();
    runtime.RunFrames(3, 1.0 / 60.0);

    auto* menu = dynamic_cast<Brisko::UI::Screens::MainMenuScreenView*>(
        Brisko::UI::Views::ScreenNavigator<Brisko::UI::Views::Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    GameObject* notice = FindNamed(menu->GetGameObject(), "Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    auto* text = FindNamed(notice, "Text")->GetComponent<UI::Text>();
    EXPECT_EQ(text->GetText(), Brisko::UI::Screens::MainMenuScreenView::SecretsUnreadableNotice);
    const RectTransform* box = notice->GetComponent<RectTransform>();
    const auto& lines = text->Lines(box->GetRect().width);
    EXPECT_LE(text->BlockHeight(lines.size()), box->GetRect().height);

    RenderList frame;
    frame.SetClearColor(Color::Black());
    UI::UISystem::Instance().Draw(frame);
    auto image = backend->RenderToImage(frame);
    const auto artifacts = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(artifacts);
    image->WritePng(artifacts / "main-menu-secrets-unreadable.png");

    menu->StartGameButton()->Press();
    runtime.RunFrames(2, 1.0 / 60.0);
    EXPECT_FALSE(notice->ActiveInHierarchy());
}

}  // namespace
}  // namespace Engine
