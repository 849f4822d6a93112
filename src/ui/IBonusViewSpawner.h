#pragma once
// What the reward announcements need of the scene: the pop-up spawner and the falling-coins effect. The
// scene components that provide them register with BonusVisualizer while they live.

#include <string>

namespace Engine {
class Transform;
}

namespace Brisko::UI::Bonuses {

class IBonusViewSpawner {
public:
    virtual ~IBonusViewSpawner() = default;
    virtual void SpawnGemsBonus(Engine::Transform* spawnPivot, int gemsAmount, const std::string& text) = 0;
    virtual void SpawnTextBonus(Engine::Transform* spawnPivot, const std::string& text) = 0;
};

class IDropCoinsEffect {
public:
    virtual ~IDropCoinsEffect() = default;
    virtual void PlayDropCoinsPS(int particles, Engine::Transform* pivot) = 0;
};

}  // namespace Brisko::UI::Bonuses
