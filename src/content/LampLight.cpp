/*
 * Scans the anchor's children on every late update and enables the light only if one of them
 * counts as a standing lamp.
 */
#include "content/LampLight.h"

#include "economy/LevelItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/Light.h"

namespace Brisko::Content {

void LampLight::Awake() {
    _light = GetComponent<Engine::Light>();
    // Settles the light at once instead of waiting for the first regular LateUpdate.
    LateUpdate();
}

void LampLight::LateUpdate() {
    Engine::Light* light = _light.Get();
    const Engine::Transform* anchor = _anchor.Get();
    if (light == nullptr) {
        return;
    }
    bool lamp = false;
    // Without an anchor the loop never runs and the light goes off; the first lamp found ends the
    // search.
    for (int i = 0; anchor != nullptr && i < anchor->ChildCount() && !lamp; ++i) {
        // Every level's lamp waits on the anchor; a furnishing shows its look only while placed.
        const Engine::GameObject* child = anchor->GetChild(i)->GetGameObject();
        const Game::Logic::Levels::LevelItem* item = child->GetComponent<Game::Logic::Levels::LevelItem>();
        lamp = child->ActiveInHierarchy() && (item == nullptr || item->IsActive());
    }
    light->SetEnabled(lamp);
}

}  // namespace Brisko::Content
