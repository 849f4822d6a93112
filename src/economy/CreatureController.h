#pragma once
// A character or pet in the room. Ownership and selection live in CreaturesData through its Creature;
// switching one shows it and hides the other shown creature of the same kind.

#include "core/IBuyableItem.h"
#include "economy/Creature.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace Brisko::Game::Logic::Creatures {

class CreatureController : public Engine::Component, public Currencies::IBuyableItem {
public:
    static Engine::Event<CreatureController*>& OnCreatureSelected();
    static Engine::Event<CreatureController*>& OnCreatureBought();

    Creatures::CreatureType Type() const;
    const std::string& Name() const;
    // The room level from which it is offered.
    int Level() const;
    const Currencies::Price& Price() const override;
    const std::string& PreviewSprite() const;
    const Creature* GetCreature() const { return _creature; }
    bool IsBought() const { return _isBought; }
    void SetIsBought(bool value) { _isBought = value; }
    bool IsShown() const { return _isShown; }
    void SetIsShown(bool value) { _isShown = value; }

    // The creature must outlive the controller (configuration lives for the run).
    void Init(const Creature& creature);
    void Show();
    void Hide();
    // Marks it owned; the caller has already taken the price.
    void Buy();
    void Switch();
    // Whether its object is active.
    bool IsActive() const;

protected:
    void Awake() override;

private:
    void Select(CreatureController* selected);

    const Creature* _creature = nullptr;
    bool _isBought = false;
    bool _isShown = false;
    Engine::Subscription _selectedSubscription;
};

}  // namespace Brisko::Game::Logic::Creatures
