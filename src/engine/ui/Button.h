#pragma once
// A clickable button. A click is a press and a release on the button by the same pointer; a press that
// moves off the button and is released elsewhere does not click, and neither does one that turned into a
// drag of a scroll view. Listeners are added to OnClick and removed by the id Add returned.

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    // What a click does, for code and tests that press the button without a pointer.
    void Press();
};

}  // namespace Engine::UI
