#pragma once
// A loaded scene: its build index, name and root objects.

#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene {
public:
    Scene(int buildIndex, std::string name) : _buildIndex(buildIndex), _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return _buildIndex; }
    const std::string& Name() const { return _name; }
    std::vector<GameObject*> RootObjects() const;
    // The first object with this name, searched depth-first (inactive ones too).
    GameObject* Find(std::string_view name) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Runtime;

    std::unique_ptr<GameObject> Detach(GameObject* root);
    void DestroyAll();

    int _buildIndex;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
