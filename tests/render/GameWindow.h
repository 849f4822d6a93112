#pragma once
// The game booted on the shipped data in a real window (SDL's offscreen driver) on a fresh store, for the
// tests that look at its pictures. Captured frames go to <build>/artifacts/render/ for a person to look at.

#include "content/GameScenes.h"
#include "content/GameStore.h"
#include "core/Scene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

inline bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// The dusk sky behind the room: dark, with more blue and red than green (the room's wood, walls and grass
// are not).
inline bool SkyLike(Color c) {
    return c.b > c.g && c.r > c.g && c.r + c.g + c.b < 1.5f;
}

// The share of the pixels of a rectangle (sampled every `step`) that `test` accepts.
template <class Test>
float ShareOf(const Image& image, int x0, int y0, int x1, int y1, int step, Test test) {
    int hits = 0;
    int samples = 0;
    for (int y = y0; y < y1; y += step) {
        for (int x = x0; x < x1; x += step) {
            ++samples;
            hits += test(image.GetPixel(x, y)) ? 1 : 0;
        }
    }
    return samples > 0 ? static_cast<float>(hits) / static_cast<float>(samples) : 0.0f;
}

inline std::shared_ptr<Image> ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return Image::Decode(bytes, path.filename().string());
}

inline std::filesystem::path ArtifactsDir() {
    const auto dir = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(dir);
    return dir;
}

class GameWindow {
public:
    // False when the window cannot open. The insets simulate a phone's notch and gesture bar.
    bool Open(int width = 540, int height = 960, int notch = 0, int gestureBar = 0) {
        SdlBackendOptions options;
        options.offscreen = true;
        options.audio = false;
        options.width = width;
        options.height = height;
        options.simulateNotch = notch;
        options.gestureBar = gestureBar;
        options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
        // The pictures show the world's edges smoothed, as a GPU draws them.
        options.smoothEdges = true;
        // The game's clock steps 1/60 s a frame whatever the machine's load: the same picture every run.
        options.fixedStepSeconds = 1.0 / 60.0;
        auto backend = SdlBackend::Create(options);
        if (!backend) {
            return false;
        }
        sdl = backend.get();
        // A change drawn without a mark is logged as an error, which the tests count.
        RuntimeOptions runtimeOptions;
        runtimeOptions.verifyRedraw = true;
        runtime = std::make_unique<Runtime>(std::move(runtimeOptions), std::move(backend));
        runtime->SetPrefs(std::shared_ptr<PreferenceStore>(Brisko::Content::OpenGameStore(_store.Path())));
        runtime->SetRenderTarget(&_frame);
        return true;
    }

    // The boot scene, GameCore and the main scene with its world and canvas.
    void Boot() {
        Brisko::Content::RegisterGameScenes(*runtime);
        runtime->Scenes().LoadScene(static_cast<int>(Brisko::Game::Logic::Core::Scene::Boot));
        Steps(5);
    }

    // The game screen as a log-in leaves it, past the fade from the main menu; null when it is missing.
    Brisko::UI::Screens::GameScreenView* ShowGameScreen() {
        using Brisko::UI::Views::Screen;
        auto* view = dynamic_cast<Brisko::UI::Screens::GameScreenView*>(
            Brisko::UI::Views::ScreenNavigator<Screen>::Instance().RegisteredScreen(Screen::Game));
        if (view == nullptr) {
            return nullptr;
        }
        Brisko::UI::Views::UIMediator::Instance()->ShowGameScreen();
        Steps(90);
        return view;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            runtime->Step();
        }
    }

    // The next presented frame, written to the artefacts as `file` and read back.
    std::shared_ptr<Image> Capture(const std::string& file) {
        const auto path = ArtifactsDir() / file;
        sdl->CaptureNextFrame(path);
        runtime->Step();
        return ReadPng(path);
    }

    SdlBackend* sdl = nullptr;
    std::unique_ptr<Runtime> runtime;

private:
    TempDir _store;
    RenderList _frame;
};

}  // namespace Engine::Testing
