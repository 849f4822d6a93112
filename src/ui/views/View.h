#pragma once
// Base of every screen and popup. The view's node is active exactly when the view is visible: showing it
// activates the node (its components subscribe in their enable handling), hiding deactivates it.
// The node must carry a RectTransform and a CanvasGroup.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/views/IAnimatableView.h"

namespace Engine {
class RectTransform;
class CanvasGroup;
}  // namespace Engine

namespace Brisko::UI::Views {

class View : public Engine::Component, public IAnimatableView {
public:
    ~View() override;

    void SetVisible();
    void SetInvisible();
    bool IsVisible() const { return _visible; }
    Engine::RectTransform* Root() const override;
    Engine::CanvasGroup* GroupOpacity() const override;

    // Authoring: the visibility the view starts with (before its creation).
    void SetInitiallyVisible(bool visible) { _visible = visible; }

protected:
    explicit View(bool visible = true) : _visible(visible) {}

    virtual void OnAwake() {}
    virtual void OnVisibilityStateChanged(bool /*visible*/) {}

    void Awake() override;
    void OnDestroy() override;

private:
    bool _visible;
    Engine::Ref<Engine::RectTransform> _rootRectTr;
    Engine::Ref<Engine::CanvasGroup> _groupOpacity;
};

}  // namespace Brisko::UI::Views
