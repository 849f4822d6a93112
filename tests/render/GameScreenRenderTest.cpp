// The game screen over the room, drawn through the real window backend (SDL's offscreen driver) after a
// boot on the shipped data: the header with the balances, the footer with the eight buttons, and the room
// showing through between them. The whole frame is kept under <build>/artifacts/render/game-screen.png for
// a person to look at, and so are the invest, room and level popups opened from their buttons; the interface
// alone is compared with its golden.
#include "content/GameScenes.h"
#include "core/Scene.h"
#include "core/Wallet.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UISystem.h"
#include "render/GoldenImage.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Brisko::UI::Views::Screen;

bool Near(Engine::Color a, Engine::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

std::shared_ptr<Engine::Image> ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return Engine::Image::Decode(bytes, path.filename().string());
}

TEST(GameScreenRenderTest, GameScreenOverTheRoom) {
    Engine::SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.width = 540;
    options.height = 960;
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    auto backend = Engine::SdlBackend::Create(options);
    ASSERT_TRUE(backend);
    Engine::SdlBackend* sdl = backend.get();
    Engine::Testing::TempDir store;
    Engine::LogCapture log;
    Engine::Runtime runtime({}, std::move(backend));
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Engine::PreferenceStore::Open(store.Path())));
    // The token balances as a log-in stores them.
    runtime.Prefs()->SetInt("zorvekZVQ", 350);
    runtime.Prefs()->SetInt("zorvekRUXO", 40);
    Engine::RenderList frame;
    runtime.SetRenderTarget(&frame);

    Brisko::Content::RegisterGameScenes(runtime);
    runtime.Scenes().LoadScene(static_cast<int>(Brisko::Game::Logic::Core::Scene::Boot));
    for (int i = 0; i < 5; ++i) {
        runtime.Step();
    }
    Brisko::Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(1240000));
    auto* view = dynamic_cast<Brisko::UI::Screens::GameScreenView*>(
        Brisko::UI::Views::ScreenNavigator<Screen>::Instance().RegisteredScreen(Screen::Game));
    ASSERT_NE(view, nullptr);
    Brisko::UI::Views::UIMediator::Instance()->ShowGameScreen();
    // Past the fade from the main menu.
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
    }
    ASSERT_EQ(Brisko::UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView(), view);
    // The label of the speed depends on the frame timing: fixed for the picture.
    view->TapCoinsEarningSpeedLabel()->SetText("+12.4K");

    const auto path = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render" / "game-screen.png";
    std::filesystem::create_directories(path.parent_path());
    sdl->CaptureNextFrame(path);
    runtime.Step();
    const auto image = ReadPng(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);

    // The bars in the theme's dark surface at the top and bottom edges; between them the world, neither a bar
    // nor the main menu's sky.
    const Engine::Color bar = Engine::Color::FromRGBA8(0x3B, 0x2C, 0x57);
    EXPECT_TRUE(Near(image->GetPixel(270, 20), bar, 0.03f));
    EXPECT_TRUE(Near(image->GetPixel(270, 950), bar, 0.03f));
    const Engine::Color skyMiddle = Engine::Color::FromRGBA8(0x4C, 0x32, 0x56);
    int worldPixels = 0;
    int samples = 0;
    for (int y = 300; y < 700; y += 10) {
        for (int x = 20; x < 520; x += 10) {
            ++samples;
            const Engine::Color pixel = image->GetPixel(x, y);
            if (!Near(pixel, bar, 0.05f) && !Near(pixel, skyMiddle, 0.08f)) {
                ++worldPixels;
            }
        }
    }
    EXPECT_GT(worldPixels, samples * 9 / 10) << "the middle of the picture is covered";

    // The interface alone against its golden.
    Engine::RenderList ui;
    ui.SetClearColor(Engine::Color::Black());
    Engine::UI::UISystem::Instance().Draw(ui);
    const auto drawn = sdl->RenderToImage(ui);
    const auto result = Engine::Testing::CompareWithGolden(*drawn, "game-screen-ui");
    EXPECT_TRUE(result.passed) << result.message;

    // The invest popup opened from its button, with its rows, kept for a person to look at.
    view->InvestButton()->Press();
    for (int i = 0; i < 60; ++i) {
        runtime.Step();
    }
    const auto investPath = path.parent_path() / "invest-popup.png";
    sdl->CaptureNextFrame(investPath);
    runtime.Step();
    const auto invest = ReadPng(investPath);
    ASSERT_TRUE(invest);
    // The cream sheet covers the lower part of the screen.
    const Engine::Color sheet = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);
    EXPECT_TRUE(Near(invest->GetPixel(20, 900), sheet, 0.03f));

    // The room popup in its place, with the furnishings on offer.
    view->RoomButton()->Press();
    for (int i = 0; i < 60; ++i) {
        runtime.Step();
    }
    const auto roomPath = path.parent_path() / "room-popup.png";
    sdl->CaptureNextFrame(roomPath);
    runtime.Step();
    const auto room = ReadPng(roomPath);
    ASSERT_TRUE(room);
    EXPECT_TRUE(Near(room->GetPixel(20, 900), sheet, 0.03f));

    view->LevelButton()->Press();
    for (int i = 0; i < 60; ++i) {
        runtime.Step();
    }
    const auto levelPath = path.parent_path() / "level-popup.png";
    sdl->CaptureNextFrame(levelPath);
    runtime.Step();
    const auto level = ReadPng(levelPath);
    ASSERT_TRUE(level);
    EXPECT_TRUE(Near(level->GetPixel(20, 900), sheet, 0.03f));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
