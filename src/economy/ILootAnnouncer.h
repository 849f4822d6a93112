#pragma once
// How drone loot announces its rewards in the room. The economy owns the interface; the bonus pop-ups of the
// interface implement it and the composition root hands them to DropLootController.

#include <string>

namespace Engine {
class Transform;
}

namespace Brisko::Game::Logic::DropLoot {

class ILootAnnouncer {
public:
    virtual ~ILootAnnouncer() = default;
    virtual void PlaneTextBonus(Engine::Transform* effectPivot, const std::string& text) = 0;
    virtual void CoinsReceived(Engine::Transform* effectPivot, const std::string& text) = 0;
    virtual void LotOfCoinsReceived(Engine::Transform* effectPivot, const std::string& text) = 0;
};

}  // namespace Brisko::Game::Logic::DropLoot
