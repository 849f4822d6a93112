// The welcome-back, statistic and high-score popups over the game screen, drawn through the real window
// backend (SDL's offscreen driver) after a boot on the shipped data. Each frame is kept under
// <build>/artifacts/render/ for a person to look at.
#include "content/GameScenes.h"
#include "core/Scene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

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

TEST(InfoPopupsRenderTest, WelcomeBackStatisticAndHighScorePopups) {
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
    Engine::RenderList frame;
    runtime.SetRenderTarget(&frame);

    Brisko::Content::RegisterGameScenes(runtime);
    runtime.Scenes().LoadScene(static_cast<int>(Brisko::Game::Logic::Core::Scene::Boot));
    for (int i = 0; i < 5; ++i) {
        runtime.Step();
    }
    auto* view = dynamic_cast<Brisko::UI::Screens::GameScreenView*>(
        Brisko::UI::Views::ScreenNavigator<Screen>::Instance().RegisteredScreen(Screen::Game));
    ASSERT_NE(view, nullptr);
    Brisko::UI::Views::UIMediator::Instance()->ShowGameScreen();
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
    }
    const auto folder = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(folder);
    const Engine::Color sheet = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);

    struct Shot {
        const char* file;
        std::function<void()> open;
        // A point of the sheet, clear of its widgets.
        int x;
        int y;
    };
    const std::vector<Shot> shots = {
        {"welcome-back-popup.png", [] { Brisko::UI::Views::UIMediator::Instance()->OpenWelcomeBackPopup(); },
         20, 480},
        {"statistic-popup.png", [view] { view->StatisticButton()->Press(); }, 20, 480},
        {"high-score-popup.png", [view] { view->HscoreButton()->Press(); }, 20, 900},
    };
    for (const Shot& shot : shots) {
        shot.open();
        for (int i = 0; i < 60; ++i) {
            runtime.Step();
        }
        const auto path = folder / shot.file;
        sdl->CaptureNextFrame(path);
        runtime.Step();
        const auto image = ReadPng(path);
        ASSERT_TRUE(image) << shot.file;
        EXPECT_TRUE(Near(image->GetPixel(shot.x, shot.y), sheet, 0.03f)) << shot.file;
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
