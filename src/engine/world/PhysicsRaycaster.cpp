/*
 * Update turns the frame's touches, or the left mouse button when there are none, into Begin, Move
 * and End calls that share a list of open presses keyed by pointer id. Begin casts the ray and
 * stores the object it hits, Move can only mark the press as dragged, and End takes the press off
 * the list and passes its object to Click if it still counts as a tap. The target is thus settled
 * at the press, not at the lift.
 */
#include "engine/world/PhysicsRaycaster.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRaycast.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider.h"

#include <algorithm>

namespace Engine {

namespace {
bool OverUI(Vector2 position) {
    return !UIRaycast::RaycastAll(position).empty();
}
}  // namespace

Camera* PhysicsRaycaster::EventCamera() const {
    if (auto* own = GetComponent<Camera>(); own != nullptr && own->IsActiveAndEnabled()) {
        return own;
    }
    return Camera::Main();
}

std::optional<RaycastHit> PhysicsRaycaster::Raycast(Vector2 screenPosition) const {
    Camera* camera = EventCamera();
    if (camera == nullptr || OverUI(screenPosition)) {
        return std::nullopt;
    }
    Ray ray = camera->ScreenPointToRay(screenPosition);
    // The ray is as long as the depth between the clip planes: near 0.5 and far 100 give 99.5. A
    // collider's layer must be in both masks, so layers this camera does not draw cannot be
    // clicked.
    float reach = camera->FarClipPlane() - camera->NearClipPlane();
    return Physics::Raycast(ray, reach, _eventMask & camera->CullingMask());
}

void PhysicsRaycaster::Begin(int pointerId, Vector2 position) {
    // Keeps at most one press per pointer id, so a leftover whose end never arrived cannot be
    // found in place of the new one.
    std::erase_if(_presses, [&](const Press& p) { return p.pointerId == pointerId; });
    Press press{pointerId, position, nullptr, false};
    if (auto hit = Raycast(position)) {
        press.target = hit->collider->GetGameObject();
    }
    // A press that hit nothing is stored too, with a null target; otherwise End would take it for
    // an unseen press and cast at the lift point.
    _presses.push_back(press);
}

void PhysicsRaycaster::Move(int pointerId, Vector2 position) {
    for (Press& p : _presses) {
        // Compares squared lengths. With a threshold of 10, a move of (6, 8) gives 100 and is
        // still a tap, while (7, 8) gives 113 and is a drag. The flag is not reset when the
        // pointer comes back.
        if (p.pointerId == pointerId &&
            (position - p.start).SqrMagnitude() > _dragThreshold * _dragThreshold) {
            p.dragged = true;
        }
    }
}

void PhysicsRaycaster::End(int pointerId, Vector2 position) {
    // The lift position counts towards the drag as well, since the pointer may have jumped there
    // since the last Move.
    Move(pointerId, position);
    auto find = [&] {
        return std::find_if(_presses.begin(), _presses.end(),
                            [&](const Press& p) { return p.pointerId == pointerId; });
    };
    auto it = find();
    if (it == _presses.end()) {
        // Pressed and lifted between two frames: the frame only saw it end.
        Begin(pointerId, position);
        it = find();
    }
    // Copied and erased before Click, because a handler may disable this component, which clears
    // the list and would invalidate the iterator.
    Press press = *it;
    _presses.erase(it);
    GameObject* target = press.target.Get();
    if (press.dragged || target == nullptr || !target->ActiveInHierarchy() || OverUI(position)) {
        return;
    }
    Click(target, position, press.start, pointerId);
}

void PhysicsRaycaster::Click(GameObject* target, Vector2 position, Vector2 pressPosition, int pointerId) {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = pressPosition;
    data.eligibleForClick = true;
    data.pointerEnter = target;
    data.pointerPress = target;
    data.rawPointerPress = target;
    Ref<GameObject> current = target;
    while (GameObject* o = current.Get()) {
        // The parent is read before the handlers run, so the event still climbs if one of them
        // destroys or reparents this object.
        Ref<GameObject> parent = o->Parent();
        for (size_t i = 0;; ++i) {
            // Looked up again on every round: a handler may destroy the object or change its
            // component list, so neither a pointer nor a size is kept across the call.
            GameObject* alive = current.Get();
            if (alive == nullptr || i >= alive->Components().size()) {
                break;
            }
            Component* c = alive->Components()[i].get();
            if (!c->IsDestroyRequested()) {
                c->OnPointerClick(data);
            }
        }
        current = parent;
    }
}

void PhysicsRaycaster::Update() {
    const Input& input = Runtime::Current().GetInput();
    for (const Touch& touch : input.Touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                Begin(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                End(touch.fingerId, touch.position);
                break;
            case TouchPhase::Canceled:
                std::erase_if(_presses, [&](const Press& p) { return p.pointerId == touch.fingerId; });
                break;
        }
    }
    // Platforms that turn touches into mouse events as well would click twice: touches win.
    if (input.TouchCount() > 0) {
        return;
    }
    if (input.GetMouseButtonDown(0)) {
        Begin(MousePointerId, input.MousePosition());
    } else if (input.GetMouseButton(0)) {
        Move(MousePointerId, input.MousePosition());
    }
    // Not an else branch: a button pressed and released within one frame needs both Begin and End.
    if (input.GetMouseButtonUp(0)) {
        End(MousePointerId, input.MousePosition());
    }
}

void PhysicsRaycaster::OnDisable() {
    // A press left open here could otherwise finish as a click after the component is enabled
    // again.
    _presses.clear();
}

}  // namespace Engine
