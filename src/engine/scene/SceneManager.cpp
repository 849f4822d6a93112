/*
 * Registers scene builders and swaps the active scene. LoadScene merely records an index;
 * ProcessPendingLoad later destroys the old roots, builds the new scene and then raises the
 * events.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

SceneManager::SceneManager()
    : _persistent(std::make_unique<Scene>(-2, "DontDestroyOnLoad")),
      _active(std::make_unique<Scene>(-1, "Untitled")) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    _registry[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) const {
    return _registry.count(buildIndex) != 0;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::ErrorFormat("Scene with build index {0} is not registered", buildIndex);
        return;
    }
    // One slot, not a queue: a later request replaces one that is still waiting.
    _pending = buildIndex;
}

void SceneManager::ProcessPendingLoad() {
    if (_pending < 0) {
        return;
    }
    const int index = _pending;
    // Cleared before any callback runs, so a LoadScene call made during this load is kept for the
    // next pass.
    _pending = -1;
    const Entry& entry = _registry.at(index);
    _loading = true;
    if (_active) {
        _active->DestroyAll();
    }
    // Made active before the builder runs, so objects it creates without a parent land in the new
    // scene.
    _active = std::make_unique<Scene>(index, entry.name);
    Runtime& runtime = Runtime::Current();
    runtime.MutableTime().sceneLoadTime = runtime.Time().time;
    runtime.BeginBuild();
    entry.builder(*_active);
    runtime.EndBuild();
    _loading = false;
    OnSceneLoaded.Invoke(_active.get());
    OnActiveSceneChanged.Invoke(nullptr, _active.get());
}

void SceneManager::DestroyAllScenes() {
    if (_active) {
        _active->DestroyAll();
    }
    if (_persistent) {
        _persistent->DestroyAll();
    }
}

}  // namespace Engine
