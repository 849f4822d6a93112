/*
 * Turns and tilts the house and moves the camera's depth in answer to GameTouchSpace's drags and
 * zooms, and hides the objects registered to walls that stand in the camera's way. Each
 * FixedUpdate casts lines from the camera to four points to find the current zone, and the zone
 * selects which object lists to hide. Register and Unregister change only the lists, so UpdateView
 * is needed to apply an unchanged zone to a new object. SetReferences has to come before Start,
 * which uses the references.
 */
#include "touch/PlayerCameraController.h"

#include "core/LevelPivots.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "touch/GameTouchSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brisko::Game::Logic::Camera {

namespace {

// Equal within a millionth of their size, or within eight of the smallest float near zero.
bool Approximately(float a, float b) {
    // A turn direction of 0 compared with 0 passes; 1 or -1 differs from 0 by 1, far above the
    // 1e-6 allowed, and fails.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

void SetVisible(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool visible) {
    for (const auto& ref : objects) {
        // Refs that yield null are skipped, and SetActive is called only on a real change of
        // state.
        if (Engine::GameObject* object = ref.Get(); object != nullptr && object->ActiveSelf() != visible) {
            object->SetActive(visible);
        }
    }
}

}  // namespace

// Only stores the references: _camera is looked up from _mainCamera in Start, so a later call
// would not refresh it.
void PlayerCameraController::SetReferences(const SceneReferences& r) {
    _mainCamera = r.mainCamera;
    _mainCameraRoot = r.mainCameraRoot;
    _compasRoot = r.compasRoot;
    _focusPoint = r.focusPoint;
    _northPoint = r.northPoint;
    _southPoint = r.southPoint;
    _eastPoint = r.eastPoint;
    _westPoint = r.westPoint;
    _northWall = r.northWall;
    _southWall = r.southWall;
    _eastWall = r.eastWall;
    _westWall = r.westWall;
}

void PlayerCameraController::Start() {
    _camera = _mainCamera ? _mainCamera->GetGameObject()->GetComponent<Engine::Camera>() : nullptr;
    // Inside hides nothing, so everything shows until the first FixedUpdate finds the real zone.
    _currentZone = CardinalDirections::Inside;
    if (_mainCameraRoot && _focusPoint) {
        _mainCameraRoot->LookAt(_focusPoint->Position());
    }
    ShowAll();
    HideExtra();
    _touchSubscriptions = {
        Touch::GameTouchSpace::OnDrag().Subscribe([this](Input::DragEventArgs a) { DragCallback(a); }),
        Touch::GameTouchSpace::OnZoom().Subscribe([this](float zoom) { ZoomCallback(zoom); }),
        Touch::GameTouchSpace::OnTapEnded().Subscribe([this] { TapEndedCallback(); }),
    };
    // Clamps the starting depth into the limits.
    ZoomCallback(0);
}

std::vector<Engine::Ref<Engine::GameObject>>* PlayerCameraController::ListOf(CardinalDirections direction) {
    switch (direction) {
        case CardinalDirections::N:
            return &_northObjects;
        case CardinalDirections::S:
            return &_southObjects;
        case CardinalDirections::E:
            return &_eastObjects;
        case CardinalDirections::W:
            return &_westObjects;
        // Corner zones and Inside have no list of their own; callers get null and log an error.
        default:
            return nullptr;
    }
}

void PlayerCameraController::Register(Engine::GameObject* object, CardinalDirections direction) {
    auto* list = ListOf(direction);
    if (list == nullptr) {
        Engine::Log::ErrorFormat("Can not register {0} as an {1} object", object ? object->Name() : "null",
                                 CardinalDirectionsName(direction));
        return;
    }
    // Placing an item twice registers it once, so removing it once leaves nothing behind.
    const bool known =
        std::any_of(list->begin(), list->end(), [object](const auto& ref) { return ref.Get() == object; });
    // A null object with a valid direction is ignored without a log entry.
    if (object != nullptr && !known) {
        list->emplace_back(object);
    }
}

void PlayerCameraController::Unregister(Engine::GameObject* object, CardinalDirections direction) {
    auto* list = ListOf(direction);
    if (list == nullptr) {
        Engine::Log::ErrorFormat("Can not register {0} as an {1} object", object ? object->Name() : "null",
                                 CardinalDirectionsName(direction));
        return;
    }
    auto it =
        std::find_if(list->begin(), list->end(), [object](const auto& ref) { return ref.Get() == object; });
    if (it != list->end()) {
        // Removing one match is enough, since Register keeps an object at most once per list. The
        // object keeps whatever visibility it had.
        list->erase(it);
    }
}

// ShowAll has to run before HideExtra: the first brings back what an earlier zone hid, the second
// hides again for the current one. The other order would leave every listed object visible.
void PlayerCameraController::UpdateView() {
    ShowAll();
    HideExtra();
}

void PlayerCameraController::ShowAll() {
    SetVisible(_northObjects, true);
    SetVisible(_eastObjects, true);
    SetVisible(_southObjects, true);
    SetVisible(_westObjects, true);
}

// A corner zone hides the lists of both its walls, so an object registered under two directions
// disappears when either wall is in the way.
void PlayerCameraController::HideExtra() {
    switch (_currentZone) {
        case CardinalDirections::N:
            SetVisible(_northObjects, false);
            break;
        case CardinalDirections::S:
            SetVisible(_southObjects, false);
            break;
        case CardinalDirections::E:
            SetVisible(_eastObjects, false);
            break;
        case CardinalDirections::W:
            SetVisible(_westObjects, false);
            break;
        case CardinalDirections::NW:
            SetVisible(_northObjects, false);
            SetVisible(_westObjects, false);
            break;
        case CardinalDirections::NE:
            SetVisible(_northObjects, false);
            SetVisible(_eastObjects, false);
            break;
        case CardinalDirections::SW:
            SetVisible(_southObjects, false);
            SetVisible(_westObjects, false);
            break;
        case CardinalDirections::SE:
            SetVisible(_eastObjects, false);
            SetVisible(_southObjects, false);
            break;
        case CardinalDirections::Inside:
            break;
    }
}

bool PlayerCameraController::WallHit(Engine::Transform* point, Engine::GameObject* wall) const {
    if (point == nullptr || wall == nullptr || !_mainCamera) {
        return false;
    }
    Engine::RaycastHit hit;
    if (!Engine::Physics::Linecast(_mainCamera->Position(), point->Position(), hit, _wallMask)) {
        return false;
    }
    // The reported hit must be on the wall's own object; a hit on something else does not count as
    // this wall.
    return hit.collider != nullptr && hit.collider->GetGameObject() == wall;
}

void PlayerCameraController::FixedUpdate() {
    const bool north = WallHit(_northPoint.Get(), _northWall.Get());
    const bool south = WallHit(_southPoint.Get(), _southWall.Get());
    const bool west = WallHit(_westPoint.Get(), _westWall.Get());
    const bool east = WallHit(_eastPoint.Get(), _eastWall.Get());
    const int hits = (north ? 1 : 0) + (south ? 1 : 0) + (west ? 1 : 0) + (east ? 1 : 0);
    // No hits, or three or four, leave the zone at Inside, so nothing is hidden.
    CardinalDirections zone = CardinalDirections::Inside;
    if (hits == 1) {
        zone = north   ? CardinalDirections::N
               : south ? CardinalDirections::S
               : east  ? CardinalDirections::E
                       : CardinalDirections::W;
    } else if (hits == 2) {
        // North or south is settled first and east picks the side: north with east gives NE, south
        // with west gives SW.
        if (north) {
            zone = east ? CardinalDirections::NE : CardinalDirections::NW;
        } else if (south) {
            zone = east ? CardinalDirections::SE : CardinalDirections::SW;
        }
    }
    // Lists are touched only when the zone changes, not on every physics step.
    if (zone != _currentZone) {
        _currentZone = zone;
        ShowAll();
        HideExtra();
    }
}

void PlayerCameraController::DragCallback(Input::DragEventArgs args) {
    const Levels::LevelPivots* pivots = Levels::LevelPivots::Instance();
    if (pivots == nullptr) {
        return;
    }
    const Engine::Vector2 d = args.delta;
    // Each step acts on its larger component alone, and a tie counts as horizontal: (5, -3) turns
    // the house by 5 pixels' worth and leaves the tilt as it is.
    if (std::fabs(d.x) >= std::fabs(d.y)) {
        // The direction is chosen on the first horizontal step and kept until the touch ends, so a
        // swipe that crosses the middle does not reverse. Without a holder or camera it stays 0
        // and the angle comes out as 0.
        if (Approximately(_horizontalRotationDirection, 0) && pivots->HouseHolder() != nullptr &&
            _camera != nullptr) {
            // Like a turntable: grabbed above its middle it turns one way, below it the other.
            const Engine::Vector3 centre = _camera->WorldToScreenPoint(pivots->HouseHolder()->Position());
            _horizontalRotationDirection = args.position.y > centre.y ? 1.0f : -1.0f;
        }
        const float angle = d.x * _horizontalRotationDirection * _config.XRotationSpeed();
        // Both transforms take the same angle, which keeps them turning in step.
        for (Engine::Transform* t : {_compasRoot.Get(), pivots->HouseRoot()}) {
            if (t != nullptr) {
                t->SetLocalRotation(t->LocalRotation() *
                                    Engine::Quaternion::AngleAxis(angle, Engine::Vector3::Up()));
            }
        }
        return;
    }
    Engine::Transform* holder = pivots->HouseHolder();
    if (holder == nullptr) {
        return;
    }
    const Engine::Vector3 euler = holder->LocalEulerAngles();
    float x = euler.x - d.y * _config.YRotationSpeed();
    if (x < 0) {
        // Brings a tilt just below zero into the 0 to 360 form that the limit test below expects.
        x += 360;
    }
    // Values above 180 stand for negative tilts, so the minimum is shifted by 360 to match. With
    // limits of -10 and 60, a tilt of -15 arrives as 345 and is held at 350, while 70 is held at
    // 60.
    const float tilt =
        x > 180 ? std::max(x, _config.MinCameraAngle() + 360) : std::min(x, _config.MaxCameraAngle());
    holder->SetLocalEulerAngles({tilt, euler.y, euler.z});
}

void PlayerCameraController::TapEndedCallback() {
    // Zero means undecided, so the next touch picks its direction from where it grabs.
    _horizontalRotationDirection = 0;
}

// A zoom of 0 still applies the limits. With speed 0.5, a zoom of 4 moves depth -10 to -8, and a
// maximum of -9 then holds it at -9. If the minimum exceeds the maximum, the maximum wins.
void PlayerCameraController::ZoomCallback(float zoom) {
    if (!_mainCamera) {
        return;
    }
    // Not std::clamp: limits authored the wrong way round must not be undefined behaviour.
    const float depth =
        std::min(std::max(_mainCamera->LocalPosition().z + _config.ZoomSpeed() * zoom, _config.MinZoom()),
                 _config.MaxZoom());
    // Only the depth: the room's framing offsets the camera across its view.
    const Engine::Vector3 position = _mainCamera->LocalPosition();
    _mainCamera->SetLocalPosition({position.x, position.y, depth});
}

}  // namespace Brisko::Game::Logic::Camera
