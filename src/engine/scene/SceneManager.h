#pragma once
// Scenes by build index. A scene is built by a registered function (the authored content); loading
// replaces the current scene at the end of the frame, keeping objects marked to survive scene loads.

#include "engine/base/Event.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void RegisterScene(int buildIndex, std::string name, Builder builder);
    bool IsRegistered(int buildIndex) const;
    // Loads at the end of the current frame (or at once when LoadPendingNow is called).
    void LoadScene(int buildIndex);
    // Performs a queued load now; the runtime calls it at the end of every frame.
    void ProcessPendingLoad();

    Scene* ActiveScene() const { return _active.get(); }
    // The scene that holds objects which survive scene loads.
    Scene& PersistentScene() { return *_persistent; }
    bool IsLoading() const { return _loading; }

    // (previous active scene or nullptr, new active scene)
    Event<Scene*, Scene*> OnActiveSceneChanged;
    Event<Scene*> OnSceneLoaded;

    template <class F>
    void ForEachScene(F&& f) const {
        if (_persistent) {
            f(*_persistent);
        }
        if (_active) {
            f(*_active);
        }
    }
    void DestroyAllScenes();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::map<int, Entry> _registry;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    int _pending = -1;
    bool _loading = false;
};

}  // namespace Engine
