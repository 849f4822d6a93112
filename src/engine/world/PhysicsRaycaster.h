#pragma once
// Pointer clicks on colliders. Put it on a camera's object (without a camera there it uses the main
// camera). A tap — a touch that begins and ends without moving past the drag threshold, or a left mouse
// click — whose press was not over the user interface casts a ray from the camera through the press point;
// when the pointer comes up, still not over the user interface, the collider's object and then each of
// its parents receive OnPointerClick (the event bubbles, so a handler on a parent of the collider hears
// it too). The click goes to what was pressed, even if it moved away meanwhile (a flying drone).

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/world/Physics.h"

#include <optional>
#include <vector>

namespace Engine {

class Camera;
class GameObject;

class PhysicsRaycaster : public Component {
public:
    PhysicsRaycaster() = default;

    int EventMask() const { return _eventMask; }
    void SetEventMask(int mask) { _eventMask = mask; }
    float DragThresholdPixels() const { return _dragThreshold; }
    void SetDragThresholdPixels(float pixels) { _dragThreshold = pixels; }

    Camera* EventCamera() const;
    // What a press at this screen point would hit (nothing over the user interface).
    std::optional<RaycastHit> Raycast(Vector2 screenPosition) const;

    // The mouse button's pointer id.
    static constexpr int MousePointerId = -1;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Press {
        int pointerId;
        Vector2 start;
        Ref<GameObject> target;
        bool dragged;
    };

    void Begin(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void End(int pointerId, Vector2 position);
    static void Click(GameObject* target, Vector2 position, Vector2 pressPosition, int pointerId);

    std::vector<Press> _presses;
    int _eventMask = Physics::DefaultRaycastLayers;
    float _dragThreshold = 10;
};

}  // namespace Engine
