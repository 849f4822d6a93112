#pragma once
// Grows the game screen's header by the top inset: its minimum height is the authored one plus the
// inset, so it never accumulates.

#include "engine/scene/Object.h"
#include "ui/safearea/SafeAreaBase.h"

namespace Engine::UI {
class LayoutElement;
}

namespace Brisko::UI::SafeArea {

class GameScreenHeaderSafeArea : public SafeAreaBase {
public:
    void OnSafeAreaUpdate(SafeAreaData data) override;

    // Authoring, before the component is created (default: a LayoutElement on the same object).
    void SetLayoutElement(Engine::UI::LayoutElement* layoutElement) { _layoutElement = layoutElement; }
    float BaseYSize() const { return _baseYSize; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::UI::LayoutElement> _layoutElement;
    float _baseYSize = 0;
};

}  // namespace Brisko::UI::SafeArea
