/*
 * Turns each frame's touches into UI events. Every finger has a PointerState that lives from frame
 * to frame, and Press records in it which objects take the press and the drag, so that Move and
 * Release address those objects and not whatever is under the pointer by then. Handlers are looked
 * up by interface on an object or its nearest handling parent. Since handlers can change the
 * scene, objects are held by Ref and looked up again between steps.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIRaycast.h"

#include <algorithm>

namespace Engine::UI {

namespace {

// Disabled components are left out, so an object whose handlers are all disabled counts as having
// none and FindHandler goes on to its parent.
template <class T>
std::vector<T*> HandlersOn(GameObject* object) {
    std::vector<T*> handlers;
    if (object == nullptr) {
        return handlers;
    }
    for (const auto& c : object->Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (T* h = dynamic_cast<T*>(c.get())) {
            handlers.push_back(h);
        }
    }
    return handlers;
}

// The element itself or the nearest parent that handles T.
template <class T>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (!HandlersOn<T>(o).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Handlers are collected first: a handler may destroy or deactivate objects while it runs.
template <class T, class F>
bool Execute(GameObject* object, F&& call) {
    std::vector<T*> handlers = HandlersOn<T>(object);
    // Matches handlers index by index. The raw interface pointer is used only after its Ref shows
    // that the component still exists and is enabled, as an earlier handler may have changed that.
    std::vector<Ref<Component>> alive;
    for (T* h : handlers) {
        alive.emplace_back(dynamic_cast<Component*>(h));
    }
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (Component* c = alive[i].Get(); c != nullptr && c->IsActiveAndEnabled()) {
            call(handlers[i]);
        }
    }
    return !handlers.empty();
}

GameObject* TopmostUnder(Vector2 position, UIRaycastResult& result) {
    std::vector<UIRaycastResult> hits = UIRaycast::RaycastAll(position);
    if (hits.empty()) {
        result = {};
        return nullptr;
    }
    result = hits.front();
    return result.gameObject;
}

// The outer walk climbs from a, so the first match is the deepest shared ancestor, which may be a
// or b itself. If either is null there is none.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x != nullptr; x = x->Parent()) {
        for (GameObject* y = b; y != nullptr; y = y->Parent()) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

}  // namespace

void EventSystem::Process(const Input& input, double now) {
    for (const Touch& touch : input.Touches()) {
        // Finds the finger's state from earlier frames or starts a fresh one.
        auto [it, inserted] = _pointers.try_emplace(touch.fingerId);
        PointerState& state = it->second;
        state.data.pointerId = touch.fingerId;
        state.data.delta = touch.deltaPosition;
        state.data.position = touch.position;
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(state, now);
                break;
            case TouchPhase::Moved:
                Move(state);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A touch can begin and end between two frames: it still presses first.
                if (!state.pressed) {
                    // The press is placed where the touch started: a touch now at x 50 that moved
                    // by 30 presses at 20, and Move then sees the full distance of 30.
                    state.data.position = touch.position - touch.deltaPosition;
                    Press(state, now);
                    state.data.position = touch.position;
                }
                Move(state);
                Release(state, touch.phase == TouchPhase::Canceled);
                break;
        }
    }
    // Pointers that no longer exist (the touch ended last frame) are forgotten.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        const bool present = std::any_of(input.Touches().begin(), input.Touches().end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (!present && !it->second.pressed) {
            it = _pointers.erase(it);
        } else if (!present) {
            // The touch vanished without an end phase, so it is released as cancelled: handlers
            // get their pointer-up and end-drag, but no click.
            Release(it->second, true);
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }
    Scroll(input);
}

void EventSystem::Press(PointerState& state, double now) {
    PointerEventData& data = state.data;
    state.pressed = true;
    data.pressPosition = data.position;
    data.delta = {};
    data.pressTime = now;
    data.dragging = false;
    data.eligibleForClick = true;
    data.useDragThreshold = true;

    UIRaycastResult hit;
    GameObject* current = TopmostUnder(data.position, hit);
    data.pointerPressRaycast = hit;
    data.pointerCurrentRaycast = hit;
    UpdateHover(state, current);

    // A pointer-down handler wins, even on a farther parent than a click handler. The click
    // handler is the fallback, so an element that handles only clicks can still be pressed.
    GameObject* pressed = FindHandler<IPointerDownHandler>(current);
    if (pressed == nullptr) {
        pressed = FindHandler<IPointerClickHandler>(current);
    }
    // Pressing anything but the selected element (or empty space) takes the selection away.
    if (_selected && _selected.Get() != pressed) {
        SetSelectedGameObject(nullptr);
    }
    data.pointerPress = pressed;
    data.rawPointerPress = current;
    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler* h) { h->OnPointerDown(data); });

    // Looked up apart from the press, so a button can hold the press while the scroll view around
    // it waits for a drag.
    GameObject* drag = FindHandler<IDragHandler>(current);
    data.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerState& state) {
    PointerEventData& data = state.data;
    UIRaycastResult hit;
    GameObject* current = TopmostUnder(data.position, hit);
    data.pointerCurrentRaycast = hit;
    UpdateHover(state, current);

    GameObject* drag = data.pointerDrag.Get();
    if (drag == nullptr) {
        return;
    }
    if (!data.dragging) {
        // Measured from the press position and not from the last frame, so slow movement adds up.
        // At the default threshold of 10, a distance of 9 waits and exactly 10 starts the drag.
        const float distance = Vector2::Distance(data.pressPosition, data.position);
        if (data.useDragThreshold && distance < _dragThreshold) {
            return;
        }
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(data); });
        // Set after OnBeginDrag, whose handlers therefore still see dragging as false.
        data.dragging = true;
        // A press of another element (a button inside a scroll view) gives way to the drag.
        if (GameObject* press = data.pointerPress.Get(); press != nullptr && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
        }
    }
    // The Ref is read again because OnBeginDrag may have destroyed the object. The first OnDrag
    // follows in the same call as the begin.
    if (data.dragging && data.pointerDrag) {
        Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler* h) { h->OnDrag(data); });
    }
}

void EventSystem::Release(PointerState& state, bool canceled) {
    PointerEventData& data = state.data;
    state.pressed = false;
    GameObject* press = data.pointerPress.Get();
    // Nothing is sent if a drag already took the press over, since Move sent the pointer-up then
    // and cleared pointerPress.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });

    UIRaycastResult hit;
    GameObject* current = canceled ? nullptr : TopmostUnder(data.position, hit);
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(current);
    // The object found at the release point must be the very one that was pressed. If the press
    // went to a child that handles only pointer-down, a click handler on its parent gets no click.
    if (!canceled && press != nullptr && press == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(data); });
    }
    if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(data); });
    }
    // Cleared only after the handlers have run, so that they can still read the press and drag
    // state.
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    // A finger that lifts is no longer over anything.
    UpdateHover(state, nullptr);
}

void EventSystem::UpdateHover(PointerState& state, GameObject* current) {
    PointerEventData& data = state.data;
    GameObject* previous = data.pointerEnter.Get();
    if (previous == current) {
        return;
    }
    // Shared ancestors hear nothing. Going from one child of a panel to another exits the first
    // and enters the second, while the panel stays entered.
    GameObject* root = CommonRoot(previous, current);
    for (GameObject* o = previous; o != nullptr && o != root; o = o->Parent()) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler* h) { h->OnPointerExit(data); });
    }
    // Changed between the two loops: exit handlers still see the old element in pointerEnter,
    // enter handlers the new one.
    data.pointerEnter = current;
    for (GameObject* o = current; o != nullptr && o != root; o = o->Parent()) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler* h) { h->OnPointerEnter(data); });
    }
}

void EventSystem::Scroll(const Input& input) {
    const Vector2 delta = input.MouseScrollDelta();
    if (delta.x == 0 && delta.y == 0) {
        return;
    }
    UIRaycastResult hit;
    GameObject* current = TopmostUnder(input.MousePosition(), hit);
    GameObject* handler = FindHandler<IScrollHandler>(current);
    if (handler == nullptr) {
        return;
    }
    // The wheel gets its own event data, so a scroll during a press or drag leaves that pointer's
    // state alone.
    PointerEventData data;
    data.position = input.MousePosition();
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = hit;
    data.pointerEnter = current;
    Execute<IScrollHandler>(handler, [&](IScrollHandler* h) { h->OnScroll(data); });
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GameObject* previous = _selected.Get();
    if (previous == selected) {
        return;
    }
    // Assigned before the events go out, so a handler that asks for the selection sees the new
    // one, and selecting the same object again from there returns early.
    _selected = selected;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler* h) { h->OnDeselect(); });
    Execute<ISelectHandler>(selected, [](ISelectHandler* h) { h->OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, state] : _pointers) {
        // Release clears pointerEnter, so a lifted finger no longer counts even while its entry is
        // still in the map.
        if (state.data.pointerEnter) {
            return true;
        }
    }
    return false;
}

void EventSystem::Reset() {
    for (auto& [id, state] : _pointers) {
        if (state.pressed) {
            // Released as cancelled, so tearing down the UI clicks nothing.
            Release(state, true);
        }
    }
    _pointers.clear();
}

}  // namespace Engine::UI
