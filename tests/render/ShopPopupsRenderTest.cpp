// The shop and skins popups drawn through the real window backend (SDL's offscreen driver) after a boot on
// the shipped data, opened from the game screen's buttons. The frames are kept under
// <build>/artifacts/render/ (shop-popup.png, skins-popup.png) for a person to look at.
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

TEST(ShopPopupsRenderTest, ShopAndSkinsPopupsOverTheGameScreen) {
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
    // Enough ZVQ for some boosts, not for all.
    runtime.Prefs()->SetInt("zorvekZVQ", 350);
    runtime.Prefs()->SetInt("zorvekRUXO", 40);
    Engine::RenderList frame;
    runtime.SetRenderTarget(&frame);

    Brisko::Content::RegisterGameScenes(runtime);
    runtime.Scenes().LoadScene(static_cast<int>(Brisko::Game::Logic::Core::Scene::Boot));
    for (int i = 0; i < 5; ++i) {
        runtime.Step();
    }
    Brisko::Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(500));
    auto* view = dynamic_cast<Brisko::UI::Screens::GameScreenView*>(
        Brisko::UI::Views::ScreenNavigator<Screen>::Instance().RegisteredScreen(Screen::Game));
    ASSERT_NE(view, nullptr);
    Brisko::UI::Views::UIMediator::Instance()->ShowGameScreen();
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
    }
    const auto dir = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(dir);
    // The cream sheet covers the lower part of the screen.
    const Engine::Color sheet = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);

    view->ShopButton()->Press();
    for (int i = 0; i < 90; ++i) {
        runtime.Step();
    }
    sdl->CaptureNextFrame(dir / "shop-popup.png");
    runtime.Step();
    const auto shop = ReadPng(dir / "shop-popup.png");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Near(shop->GetPixel(20, 900), sheet, 0.03f));

    view->SkinButton()->Press();
    for (int i = 0; i < 60; ++i) {
        runtime.Step();
    }
    sdl->CaptureNextFrame(dir / "skins-popup.png");
    runtime.Step();
    const auto skins = ReadPng(dir / "skins-popup.png");
    ASSERT_TRUE(skins);
    EXPECT_TRUE(Near(skins->GetPixel(20, 900), sheet, 0.03f));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
