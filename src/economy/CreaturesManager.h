#pragma once
// The room's characters and pets: builds one scene object per configured creature, offers those whose
// unlock level the room has reached, and gives the first level-1 pet for free when the pet boost asks.

#include "core/SingletonPersistent.h"
#include "economy/CreaturesConfig.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Brisko::Game::Logic::Levels {
class LevelProgressController;
}

namespace Brisko::Game::Logic::Creatures {

class CreatureController;

class CreaturesManager : public Utils::SceneSingleton<CreaturesManager> {
public:
    // The configuration must outlive the component (the scene's configuration does).
    explicit CreaturesManager(const CreaturesConfig& config) : _config(&config) {}

    static Engine::Event<const std::vector<CreatureController*>&>& OnOpenedCharactersUpdated();
    static Engine::Event<const std::vector<CreatureController*>&>& OnOpenedPetsUpdated();

    // Assigned by the scene builder.
    void SetParents(Engine::Transform* charactersParent, Engine::Transform* petsParent);

    const std::vector<CreatureController*>& Characters() const { return _characters; }
    const std::vector<CreatureController*>& Pets() const { return _pets; }
    const std::vector<CreatureController*>& OpenedCharacters() const { return _openedCharacters; }
    const std::vector<CreatureController*>& OpenedPets() const { return _openedPets; }

    // Buys and shows the first configured pet that opens on level 1, free of charge (nothing without one).
    void BuyPet();
    // Whether the saved list of pets bought is not empty.
    static bool IsPetBought();

protected:
    void Start() override;

private:
    void FitSavedCreaturesToConfiguration();
    void CreateCreatures();
    void UpdateOpenedCreatures();

    Engine::Ref<Engine::Transform> _charactersParent;
    Engine::Ref<Engine::Transform> _petsParent;
    std::vector<CreatureController*> _openedCharacters;
    std::vector<CreatureController*> _openedPets;
    const CreaturesConfig* _config;
    Engine::Ref<Levels::LevelProgressController> _levelProgressController;
    std::vector<CreatureController*> _characters;
    std::vector<CreatureController*> _pets;
    Engine::Subscription _newLevelSubscription;
};

}  // namespace Brisko::Game::Logic::Creatures
