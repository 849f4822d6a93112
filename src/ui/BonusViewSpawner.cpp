/*
 * Turns a reward into a pop-up in three steps: clone and place the template, write its texts,
 * start its rise. Both public methods share the placing and the animation settings and differ only
 * in the view type and its texts. The clones hang under the spawner, not under the pivot, so a
 * pivot that later moves does not drag them along.
 */
#include "ui/BonusViewSpawner.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/BonusView.h"

namespace Brisko::UI::Bonuses {

template <class T>
T* BonusViewSpawner::Spawn(const Engine::Prefab& prefab, Engine::Transform* spawnPivot) {
    Engine::GameObject* object = Engine::Prefabs::Instantiate(prefab, GetTransform());
    if (object == nullptr) {
        return nullptr;
    }
    T* view = object->GetComponent<T>();
    // A template without the expected view could be neither filled nor animated, and would never
    // remove itself, so the clone is destroyed here.
    if (view == nullptr) {
        Engine::Log::ErrorFormat("BonusViewSpawner: the template \"{0}\" has no pop-up view", prefab.name);
        Engine::GameObject::Destroy(object);
        return nullptr;
    }
    Engine::Transform* transform = object->GetTransform();
    transform->SetLocalPosition({});
    transform->SetLocalRotation(Engine::Quaternion::Identity());
    // Without a pivot the pop-up stays at the spawner's own origin.
    if (spawnPivot != nullptr) {
        transform->SetPosition(spawnPivot->Position());
    }
    transform->SetRotation(Engine::Quaternion::Identity());
    // The offset is added after the world position is set, since setting that would overwrite it.
    // It counts in the spawner's local space: local height 1 with the default 0.25 gives 1.25,
    // which is where the rise begins.
    transform->SetLocalPosition(transform->LocalPosition() +
                                Engine::Vector3{0, _bonusesViewSettings.MoveAnimHeightOffset(), 0});
    return view;
}

void BonusViewSpawner::Animate(BonusView& view) const {
    view.Animate(_bonusesViewSettings.MoveAnimHeight(), _bonusesViewSettings.MoveAnimTime(),
                 _bonusesViewSettings.MoveAnimCurve());
}

GemsBonusView* BonusViewSpawner::SpawnGemsBonus(Engine::Transform* spawnPivot, int gemsAmount,
                                                const std::string& text) {
    auto* view = Spawn<GemsBonusView>(_bonusesViewSettings.GemsBonusPrefab(), spawnPivot);
    if (view != nullptr) {
        view->Init(gemsAmount, text);
        Animate(*view);
    }
    return view;
}

TextBonusView* BonusViewSpawner::SpawnTextBonus(Engine::Transform* spawnPivot, const std::string& text) {
    auto* view = Spawn<TextBonusView>(_bonusesViewSettings.TextBonusPrefab(), spawnPivot);
    if (view != nullptr) {
        view->Init(text);
        Animate(*view);
    }
    return view;
}

}  // namespace Brisko::UI::Bonuses
