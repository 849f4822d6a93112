/*
 * Builds game objects that have a RectTransform from the start and puts them on the UI layer.
 */
#include "engine/ui/UIObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace Engine::UI {

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create<RectTransform>(std::move(name), parent);
    object->SetLayer(Layers::UI);
    return object;
}

RectTransform* CreateRect(std::string name, Transform* parent) {
    // The unchecked cast holds because CreateUIObject creates the object with a RectTransform.
    return static_cast<RectTransform*>(CreateUIObject(std::move(name), parent)->GetTransform());
}

}  // namespace Engine::UI
