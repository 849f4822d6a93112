#pragma once
// What the UI animations need of a view: its own rectangle and its group opacity.

namespace Engine {
class RectTransform;
class CanvasGroup;
}  // namespace Engine

namespace Brisko::UI::Views {

class IAnimatableView {
public:
    virtual ~IAnimatableView() = default;
    // Either may be nullptr once the view's node is gone.
    virtual Engine::RectTransform* Root() const = 0;
    virtual Engine::CanvasGroup* GroupOpacity() const = 0;
};

}  // namespace Brisko::UI::Views
