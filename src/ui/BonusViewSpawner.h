#pragma once
// Clones the reward pop-ups into the room: each call places a fresh pop-up just above the pivot, fills it
// and starts its rise. Any number may be alive at once.

#include "core/SingletonPersistent.h"
#include "ui/BonusesViewSettings.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Brisko::UI::Bonuses {

class BonusView;
class GemsBonusView;
class TextBonusView;

class BonusViewSpawner : public Utils::SceneSingleton<BonusViewSpawner> {
public:
    explicit BonusViewSpawner(BonusesViewSettings settings) : _bonusesViewSettings(std::move(settings)) {}

    // nullptr (logged) when the template cannot be built.
    GemsBonusView* SpawnGemsBonus(Engine::Transform* spawnPivot, int gemsAmount, const std::string& text);
    TextBonusView* SpawnTextBonus(Engine::Transform* spawnPivot, const std::string& text);

private:
    template <class T>
    T* Spawn(const Engine::Prefab& prefab, Engine::Transform* spawnPivot);
    void Animate(BonusView& view) const;

    BonusesViewSettings _bonusesViewSettings;
};

}  // namespace Brisko::UI::Bonuses
