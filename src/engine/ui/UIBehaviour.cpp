/*
 * Ties a UI component's enabled time to its listing on a RectTransform, and passes layout changes
 * on to the UISystem.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

RectTransform* UIBehaviour::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

void UIBehaviour::OnEnable() {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        Log::ErrorFormat(
            "UI component on \"{0}\" needs a RectTransform: create the object with "
            "GameObject::Create<RectTransform>",
            GetGameObject() ? GetGameObject()->Name() : std::string("?"));
        return;
    }
    rt->RegisterBehaviour(this);
    // Remembered so that OnDisable unregisters from this same object. It stays null when OnEnable
    // returned early, and OnDisable then skips the unregistering.
    _registeredOn = rt;
    SetLayoutDirty();
}

void UIBehaviour::OnDisable() {
    if (_registeredOn != nullptr) {
        _registeredOn->UnregisterBehaviour(this);
        _registeredOn = nullptr;
    }
    SetLayoutDirty();
}

void UIBehaviour::SetLayoutDirty() const {
    UISystem::MarkLayoutDirty();
}

}  // namespace Engine::UI
