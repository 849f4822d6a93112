/*
 * Keeps the visible flag and the active state of the view's node in step. Awake finds the node's
 * parts and applies the starting flag; after that SetVisible and SetInvisible switch both and tell
 * the derived class through OnVisibilityStateChanged. OnDestroy takes the view out of the
 * animation system.
 */
#include "ui/views/View.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/animations/UIAnimationSystem.h"

namespace Brisko::UI::Views {

View::~View() = default;

Engine::RectTransform* View::Root() const {
    return _rootRectTr.Get();
}

Engine::CanvasGroup* View::GroupOpacity() const {
    return _groupOpacity.Get();
}

void View::Awake() {
    Engine::GameObject* node = GetGameObject();
    _rootRectTr = node->GetComponent<Engine::RectTransform>();
    _groupOpacity = node->GetComponent<Engine::CanvasGroup>();
    if (!_rootRectTr || !_groupOpacity) {
        Engine::Log::ErrorFormat("View \"{0}\" needs a RectTransform and a CanvasGroup on its node",
                                 node->Name());
    }
    // The node gets its starting state before OnAwake, where derived views register themselves.
    node->SetActive(_visible);
    OnAwake();
}

void View::SetVisible() {
    if (_visible) {
        return;
    }
    // The flag changes before the hook runs, so a nested SetVisible returns early. Before Awake
    // there is no root yet: only the flag changes, and Awake applies it.
    _visible = true;
    if (_rootRectTr) {
        _rootRectTr->GetGameObject()->SetActive(true);
        OnVisibilityStateChanged(true);
    }
}

void View::SetInvisible() {
    if (!_visible) {
        return;
    }
    _visible = false;
    if (_rootRectTr) {
        _rootRectTr->GetGameObject()->SetActive(false);
        OnVisibilityStateChanged(false);
    }
}

void View::OnDestroy() {
    // A running animation would otherwise move a dead rectangle and call completions on a dead view.
    Animations::UIAnimationSystem::RemoveAnimatingView(this);
}

}  // namespace Brisko::UI::Views
