#pragma once
// A fresh runtime over a real preference store in a temporary folder. Restart() ends the run and starts a
// new one on the same folder, as reopening the app does; the fake wall clock is what DateTime::Now reads.

#include "content/GameStore.h"
#include "core/RoutineRunner.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace Brisko::Testing {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        Engine::DateTime::SetNowProvider([this] { return now; });
        Start();
    }
    ~GameTest() override {
        runtime.reset();
        Engine::DateTime::SetNowProvider(nullptr);
    }

    void Start() {
        runtime = std::make_unique<Engine::Runtime>();
        runtime->SetPrefs(
            std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir.Path())));
    }
    // Ends this run without any save (like a killed process) and starts the next on the same store.
    void Restart() {
        runtime.reset();
        Start();
    }
    Engine::PreferenceStore& Store() { return *runtime->Prefs(); }
    // A second view of the file, as the next run would open it.
    std::unique_ptr<Engine::PreferenceStore> Reopen() { return Brisko::Content::OpenGameStore(dir.Path()); }

    // The runner plain controllers start their routines through.
    Utils::RoutineRunner* AddRunner() {
        Engine::GameObject* object = Engine::GameObject::Create("Runner");
        auto* runner = object->AddComponent<Utils::RoutineRunner>();
        runtime->Step(0.0);
        return runner;
    }

    Engine::DateTime now{2024, 5, 17, 10, 0, 0};
    Engine::Testing::TempDir dir;
    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace Brisko::Testing
