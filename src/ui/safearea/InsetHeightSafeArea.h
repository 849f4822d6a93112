#pragma once
// Base of the game screen's header and footer adapters: grows a layout element by one inset. Its minimum
// height is the authored one plus the inset, so it never accumulates.

#include "engine/scene/Object.h"
#include "ui/safearea/SafeAreaBase.h"

namespace Engine::UI {
class LayoutElement;
}

namespace Brisko::UI::SafeArea {

class InsetHeightSafeArea : public SafeAreaBase {
public:
    void OnSafeAreaUpdate(SafeAreaData data) override;

    // Authoring, before the component is created (default: a LayoutElement on the same object).
    void SetLayoutElement(Engine::UI::LayoutElement* layoutElement) { _layoutElement = layoutElement; }
    float BaseYSize() const { return _baseYSize; }

protected:
    void Awake() override;
    // The inset, in screen pixels, that the element grows by.
    virtual float Inset(const SafeAreaOffsets& offsets) const = 0;

private:
    Engine::Ref<Engine::UI::LayoutElement> _layoutElement;
    float _baseYSize = 0;
};

}  // namespace Brisko::UI::SafeArea
