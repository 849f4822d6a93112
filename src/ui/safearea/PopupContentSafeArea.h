#pragma once
// Lifts a popup's content above the bottom inset: each time the safe area is applied, the content's lower
// anchor becomes (its x, bottom inset / content height), with the height as it is at that moment.

#include "engine/scene/Object.h"
#include "ui/safearea/SafeAreaBase.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::SafeArea {

class PopupContentSafeArea : public SafeAreaBase {
public:
    void OnSafeAreaUpdate(SafeAreaData data) override;

    // Authoring, before the component is created (default: its own rectangle).
    void SetContent(Engine::RectTransform* content) { _content = content; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _content;
    SafeAreaData _currentSafeAreaData;
};

}  // namespace Brisko::UI::SafeArea
