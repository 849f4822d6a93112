#include "engine/backend/sdl/SdlBackend.h"

#include "content/CanvasBuilder.h"
#include "content/LoginPrefab.h"
#include "core/RoutineRunner.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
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

}  // namespace
}  // namespace Engine
