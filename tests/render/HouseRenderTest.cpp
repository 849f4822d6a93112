// The house world of the main scene, drawn through the real window backend (SDL's offscreen driver): the
// furnished room fills the middle of the picture in its authored colours. The picture is kept under
// <build>/artifacts/render/house.png for a person to look at.
#include "content/GameScenes.h"
#include "core/Scene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "ui/views/UICanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

bool Near(Engine::Color a, Engine::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

TEST(HouseRenderTest, MainSceneDrawsTheFurnishedRoom) {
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
    Engine::Runtime runtime({}, std::move(backend));
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Engine::PreferenceStore::Open(store.Path())));
    Engine::RenderList frame;
    runtime.SetRenderTarget(&frame);

    Brisko::Content::RegisterGameScenes(runtime);
    runtime.Scenes().LoadScene(static_cast<int>(Brisko::Game::Logic::Core::Scene::Boot));
    for (int i = 0; i < 5; ++i) {
        runtime.Step();
    }
    // The world alone: the main menu's canvas would cover the room.
    ASSERT_NE(Brisko::UI::Views::UICanvas::Instance(), nullptr);
    Brisko::UI::Views::UICanvas::Instance()->GetGameObject()->SetActive(false);
    runtime.Step();
    const auto path = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render" / "house.png";
    std::filesystem::create_directories(path.parent_path());
    sdl->CaptureNextFrame(path);
    runtime.Step();

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto image = Engine::Image::Decode(bytes, "house.png");
    ASSERT_TRUE(image);
    ASSERT_GT(image->Width(), 0);

    // The world's background colour at the top corner; the room (floor and walls) in the middle.
    const Engine::Color background = Engine::Color::FromRGBA8(0xF3, 0xDC, 0xC2);
    EXPECT_TRUE(Near(image->GetPixel(2, 2), background, 0.03f));
    int roomPixels = 0;
    int samples = 0;
    for (int y = image->Height() * 3 / 10; y < image->Height() * 7 / 10; y += 8) {
        for (int x = image->Width() / 4; x < image->Width() * 3 / 4; x += 8) {
            ++samples;
            if (!Near(image->GetPixel(x, y), background, 0.03f)) {
                ++roomPixels;
            }
        }
    }
    EXPECT_GT(roomPixels, samples / 2) << "the middle of the picture shows mostly background";
}

}  // namespace
