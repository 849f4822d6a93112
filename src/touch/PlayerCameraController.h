#pragma once
// The view of the house: swipes turn and tilt the house (the camera stays put), a pinch moves the camera
// along its axis, and the walls between the camera and the room are found every physics step so the
// objects standing against them can be hidden (a cutaway view).

#include "core/SingletonPersistent.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "touch/CardinalDirections.h"
#include "touch/DragEventArgs.h"
#include "touch/PlayerCameraConfig.h"

#include <array>
#include <utility>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

namespace Brisko::Game::Logic::Camera {

class PlayerCameraController : public Utils::SceneSingleton<PlayerCameraController> {
public:
    explicit PlayerCameraController(PlayerCameraConfig config = {}) : _config(std::move(config)) {}

    // The scene's references, assigned by the scene builder.
    struct SceneReferences {
        Engine::Transform* mainCamera = nullptr;
        Engine::Transform* mainCameraRoot = nullptr;
        Engine::Transform* compasRoot = nullptr;
        Engine::Transform* focusPoint = nullptr;
        Engine::Transform* northPoint = nullptr;
        Engine::Transform* southPoint = nullptr;
        Engine::Transform* eastPoint = nullptr;
        Engine::Transform* westPoint = nullptr;
        Engine::GameObject* northWall = nullptr;
        Engine::GameObject* southWall = nullptr;
        Engine::GameObject* eastWall = nullptr;
        Engine::GameObject* westWall = nullptr;
    };
    void SetReferences(const SceneReferences& references);
    // The layers the wall casts look at (the walls' own layer in the built scene).
    void SetWallMask(int layerMask) { _wallMask = layerMask; }

    // Only N, S, E and W are accepted; anything else is logged and ignored.
    void Register(Engine::GameObject* object, CardinalDirections direction);
    void Unregister(Engine::GameObject* object, CardinalDirections direction);
    // Shows every registered object, then hides those of the current zone.
    void UpdateView();

    CardinalDirections CurrentZone() const { return _currentZone; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>>* ListOf(CardinalDirections direction);
    bool WallHit(Engine::Transform* point, Engine::GameObject* wall) const;
    void ShowAll();
    void HideExtra();
    void DragCallback(Input::DragEventArgs args);
    void ZoomCallback(float zoom);
    void TapEndedCallback();

    Engine::Ref<Engine::Transform> _mainCamera;
    Engine::Ref<Engine::Transform> _mainCameraRoot;
    Engine::Ref<Engine::Transform> _compasRoot;
    Engine::Ref<Engine::Transform> _focusPoint;
    Engine::Ref<Engine::Transform> _northPoint;
    Engine::Ref<Engine::Transform> _southPoint;
    Engine::Ref<Engine::Transform> _eastPoint;
    Engine::Ref<Engine::Transform> _westPoint;
    Engine::Ref<Engine::GameObject> _northWall;
    Engine::Ref<Engine::GameObject> _southWall;
    Engine::Ref<Engine::GameObject> _eastWall;
    Engine::Ref<Engine::GameObject> _westWall;

    CardinalDirections _currentZone = CardinalDirections::Inside;
    std::vector<Engine::Ref<Engine::GameObject>> _northObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _southObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _eastObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _westObjects;
    PlayerCameraConfig _config;
    Engine::Camera* _camera = nullptr;
    float _horizontalRotationDirection = 0;
    int _wallMask = ~0;

    // Drag, zoom and tap end of the work area, from Start on.
    std::array<Engine::Subscription, 3> _touchSubscriptions;
};

}  // namespace Brisko::Game::Logic::Camera
