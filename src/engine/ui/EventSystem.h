#pragma once
// Routes the frame's touches (the mouse is touch 0) to the UI: press, release and click go to the topmost
// raycast target under the pointer and bubble up to the first object that handles them; moves past the
// drag threshold start a drag of the element that handles drags; the wheel scrolls what is under the
// mouse. Also keeps the selected element (the focused input field).

#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace Engine {
class Input;
}

namespace Engine::UI {

class EventSystem {
public:
    void Process(const Input& input, double now);

    GameObject* SelectedGameObject() const { return _selected.Get(); }
    // Sends OnDeselect to the previous selection and OnSelect to the new one.
    void SetSelectedGameObject(GameObject* selected);

    // Any pointer that is down is over a UI element.
    bool IsPointerOverGameObject() const;
    // Pixels a pointer must move before a press becomes a drag.
    float PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Forgets every pointer (sending releases), e.g. when the UI is torn down.
    void Reset();

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
    };

    void Press(PointerState& state, double now);
    void Move(PointerState& state);
    void Release(PointerState& state, bool canceled);
    void UpdateHover(PointerState& state, GameObject* current);
    void Scroll(const Input& input);

    std::map<int, PointerState> _pointers;
    Ref<GameObject> _selected;
    float _dragThreshold = 10;
};

}  // namespace Engine::UI
