#pragma once
// Announces drone loot in the room: pop-ups through the scene's BonusViewSpawner, and for coins the falling
// coins of the scene's VFXController (when the scene has them); every announcement is also a debug line, so a
// headless run's log tells what was won.

#include "core/PlainSingleton.h"
#include "economy/ILootAnnouncer.h"

#include <string>

namespace Engine {
class Transform;
}  // namespace Engine

namespace Brisko::UI::Bonuses {

class BonusVisualizer : public Brisko::Utils::PlainSingleton<BonusVisualizer>,
                        public Game::Logic::DropLoot::ILootAnnouncer {
public:
    static constexpr int CoinsParticles = 50;
    static constexpr int LotOfCoinsParticles = 150;

    BonusVisualizer() = default;

    void GemsReceived(Engine::Transform* effectPivot, int gemsAmount, const std::string& text);
    void PlaneTextBonus(Engine::Transform* effectPivot, const std::string& text) override;
    void CoinsReceived(Engine::Transform* effectPivot, const std::string& text) override;
    void LotOfCoinsReceived(Engine::Transform* effectPivot, const std::string& text) override;

private:
    void DropCoins(Engine::Transform* effectPivot, int particles);
};

}  // namespace Brisko::UI::Bonuses
