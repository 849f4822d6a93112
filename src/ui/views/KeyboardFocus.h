#pragma once
// Keyboard use on the desktop: Tab and Shift+Tab move a visible focus ring across the buttons and fields of
// the open popup (or, with none open, of the current screen), in their order on screen; Enter presses the
// focused button or starts typing in the focused field. Escape is the back key, which closes the top popup.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Views {

class KeyboardFocus : public Engine::Component {
public:
    // The ring drawn around the focused element, `margin` outside it.
    struct Ring {
        Engine::Color color = Engine::Color::FromRGBA8(0xFF, 0xB4, 0x5E);
        float width = 6;
        float margin = 8;
        float radius = 24;
    };
    void SetRing(Ring ring) { _ring = ring; }

    Engine::UI::Selectable* Focused() const { return _focused.Get(); }
    // The ring's object, while something is focused.
    Engine::GameObject* RingObject() const { return _ringRect ? _ringRect.Get()->GetGameObject() : nullptr; }

    // What Tab moves through now: the interactable buttons and fields under the open popup or the screen.
    static std::vector<Engine::UI::Selectable*> Candidates();

    // Tab (forward) or Shift+Tab; Enter.
    void Move(bool forward);
    void Activate();

protected:
    void Update() override;

private:
    void Focus(Engine::UI::Selectable* selectable);

    Ring _ring;
    Engine::Ref<Engine::UI::Selectable> _focused;
    Engine::Ref<Engine::RectTransform> _ringRect;
};

}  // namespace Brisko::UI::Views
