#pragma once
// Announces drone loot in the room. The pop-ups and the falling coins belong to scene components that
// register here; while none is registered the announcement is written to the debug log instead.

#include "core/PlainSingleton.h"
#include "economy/ILootAnnouncer.h"
#include "engine/scene/Object.h"
#include "ui/IBonusViewSpawner.h"

#include <string>

namespace Engine {
class Component;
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

    // The component must implement the interface; it is forgotten once destroyed.
    void SetSpawner(Engine::Component* spawner);
    void SetDropCoinsEffect(Engine::Component* effect);

private:
    IBonusViewSpawner* Spawner() const;
    IDropCoinsEffect* DropCoins() const;
    void TextBonus(Engine::Transform* effectPivot, const std::string& text);

    Engine::Ref<Engine::Component> _spawner;
    Engine::Ref<Engine::Component> _dropCoins;
};

}  // namespace Brisko::UI::Bonuses
