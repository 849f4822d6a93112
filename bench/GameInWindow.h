#pragma once
// The game as the benchmarks' child processes run it: booted on the shipped data in SDL's offscreen window,
// without audio, on a fresh store, its frames drawn into a kept RenderList.

#include "ChildProcess.h"
#include "content/GameScenes.h"
#include "content/GameStore.h"
#include "core/Scene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "ui/views/UIMediator.h"

#include <memory>
#include <string>

namespace BenchSupport {

class GameInWindow {
public:
    // The window with these options (offscreen, silent and the shipped data are set here); false when no
    // GL context can be had.
    bool Open(Engine::SdlBackendOptions options) {
        options.offscreen = true;
        options.audio = false;
        options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
        auto backend = Engine::SdlBackend::Create(options);
        if (!backend) {
            return false;
        }
        _runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, std::move(backend));
        _runtime->SetPrefs(
            std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(_store.Path())));
        _runtime->SetRenderTarget(&_frame);
        return true;
    }

    // Boots to the main menu (a few frames), then shows the game screen when asked.
    void Boot(bool gameScreen) {
        Brisko::Content::RegisterGameScenes(*_runtime);
        _runtime->Scenes().LoadScene(static_cast<int>(Brisko::Game::Logic::Core::Scene::Boot));
        _runtime->Scenes().ProcessPendingLoad();
        for (int i = 0; i < 5; ++i) {
            _runtime->Step();
        }
        if (gameScreen) {
            Brisko::UI::Views::UIMediator::Instance()->ShowGameScreen();
        }
    }

    Engine::Runtime& Runtime() { return *_runtime; }

private:
    ScratchDir _store;
    Engine::RenderList _frame;
    // Destroyed before the store's directory and the frame it draws into.
    std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace BenchSupport
