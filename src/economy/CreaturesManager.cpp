/*
 * Turns the configured creatures into scene objects and keeps the lists of those the room's level
 * has opened. Start subscribes to new levels, fits the saved record to the configuration, builds
 * the objects and fills the opened lists. The fitting comes before the building, so controllers
 * are initialised when the owned lists name configured creatures only. Each new level afterwards
 * refills the opened lists and raises both events.
 */
#include "economy/CreaturesManager.h"

#include "core/DataStorage.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesData.h"
#include "economy/LevelProgressController.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

#include <algorithm>

namespace Brisko::Game::Logic::Creatures {

namespace {

// Held outside the manager, so the static accessors can offer the events without an instance.
struct CreaturesManagerEvents {
    Engine::Event<const std::vector<CreatureController*>&> onOpenedCharactersUpdated;
    Engine::Event<const std::vector<CreatureController*>&> onOpenedPetsUpdated;
};

CreaturesManagerEvents& Events() {
    return Engine::RuntimeLocal<CreaturesManagerEvents>();
}

// The creature's object from its template; a creature without a usable template still exists (it shows
// nothing, so it needs no animation), and ownership and the pet bonus keep working.
CreatureController* Build(const Creature& creature, Engine::Transform* parent) {
    const std::string name = creature.ToString();
    Engine::GameObject* object = Engine::Prefabs::Instantiate(creature.Prefab(), parent);
    if (object == nullptr) {
        Engine::Log::ErrorFormat("Creature \"{0}\" has no usable prefab \"{1}\"", name,
                                 creature.Prefab().name);
        object = Engine::GameObject::Create(name, parent);
    }
    object->SetName(name);
    CreatureController* controller = object->GetComponent<CreatureController>();
    if (controller == nullptr) {
        Engine::Log::ErrorFormat("Creature \"{0}\": its prefab has no CreatureController", name);
        // UpdateOpenedCreatures and BuyPet use list entries without a null check, so a missing
        // controller is added here instead of returning nullptr.
        controller = object->AddComponent<CreatureController>();
    }
    controller->Init(creature);
    return controller;
}

// The saved values that are configured, each once, in saved order; the dropped ones are logged.
template <class T, class Creatures, class ValueOf, class NameOf>
std::vector<T> KeepConfigured(const std::vector<T>& saved, const Creatures& configured, ValueOf valueOf,
                              NameOf nameOf) {
    // Example: saved {A, B, A} with only A configured gives {A}. B is logged, the second A is
    // skipped silently.
    std::vector<T> kept;
    for (T value : saved) {
        const bool isConfigured =
            std::any_of(configured.begin(), configured.end(),
                        [&](const auto& creature) { return valueOf(creature) == value; });
        if (!isConfigured) {
            Engine::Log::WarningFormat("{0} is no longer offered: dropped from the creatures owned",
                                       nameOf(value));
        } else if (std::find(kept.begin(), kept.end(), value) == kept.end()) {
            kept.push_back(value);
        }
    }
    return kept;
}

}  // namespace

Engine::Event<const std::vector<CreatureController*>&>& CreaturesManager::OnOpenedCharactersUpdated() {
    return Events().onOpenedCharactersUpdated;
}

Engine::Event<const std::vector<CreatureController*>&>& CreaturesManager::OnOpenedPetsUpdated() {
    return Events().onOpenedPetsUpdated;
}

// Call before Start: CreateCreatures reads the parents once, and a later change does not move
// objects already built.
void CreaturesManager::SetParents(Engine::Transform* charactersParent, Engine::Transform* petsParent) {
    _charactersParent = charactersParent;
    _petsParent = petsParent;
}

void CreaturesManager::Start() {
    _levelProgressController = Levels::LevelProgressController::Instance();
    if (Levels::LevelProgressController* progress = _levelProgressController.Get()) {
        // The callback captures this, so the subscription must not outlive the manager; without a
        // progress controller there is none.
        _newLevelSubscription = progress->OnNewLevelReached().Subscribe([this] { UpdateOpenedCreatures(); });
    }
    FitSavedCreaturesToConfiguration();
    CreateCreatures();
    // A listener that subscribes after this call hears nothing until the next new level, but can
    // read the current lists from the getters.
    UpdateOpenedCreatures();
}

// Owned creatures follow the configuration of this version: one no longer configured is dropped (a pet
// would still count in the pet bonus), one saved twice counts once, and a selection whose creature is gone
// falls back to the first one owned. Creatures added since need nothing: they are not owned yet.
void CreaturesManager::FitSavedCreaturesToConfiguration() {
    const std::shared_ptr<CreaturesData> data = Storage::DataStorage::Get<CreaturesData>();
    // Read through the views: CharactersBought() and PetsBought() would mark the record dirty even
    // when nothing has to change.
    std::vector<Character> characters = KeepConfigured(
        data->CharactersBoughtView(), _config->Characters(),
        [](const CharacterCreature& c) { return c.Character(); }, CharacterName);
    // The player must own a character if one is configured, so the first configured one is given
    // when none is left. With none configured the list stays empty and the selection below is left
    // as it was.
    if (characters.empty() && !_config->Characters().empty()) {
        characters.push_back(_config->Characters().front().Character());
    }
    if (characters != data->CharactersBoughtView()) {
        data->CharactersBought() = characters;
    }
    if (!characters.empty() &&
        std::find(characters.begin(), characters.end(), data->CharacterSelected()) == characters.end()) {
        data->SetCharacterSelected(characters.front());
    }
    const std::vector<Pet> pets = KeepConfigured(
        data->PetsBoughtView(), _config->Pets(), [](const PetCreature& p) { return p.Pet(); }, PetName);
    if (pets != data->PetsBoughtView()) {
        data->PetsBought() = pets;
    }
    // None is a valid choice and is kept even when pets are owned. A selected pet that is gone
    // gives way to the first one left, or to None.
    if (data->PetSelected() != Pet::None &&
        std::find(pets.begin(), pets.end(), data->PetSelected()) == pets.end()) {
        data->SetPetSelected(pets.empty() ? Pet::None : pets.front());
    }
}

// Keeps configuration order, which decides the pet BuyPet finds first. The lists are not cleared,
// so a second call would add every creature again.
void CreaturesManager::CreateCreatures() {
    for (const CharacterCreature& character : _config->Characters()) {
        _characters.push_back(Build(character, _charactersParent.Get()));
    }
    for (const PetCreature& pet : _config->Pets()) {
        _pets.push_back(Build(pet, _petsParent.Get()));
    }
}

void CreaturesManager::UpdateOpenedCreatures() {
    const Levels::LevelProgressController* progress = _levelProgressController.Get();
    // Without a progress controller the level is 0, so creatures that start at level 1 stay
    // closed.
    const int level = progress ? progress->RoomsLevelSelected() : 0;
    _openedCharacters.clear();
    for (CreatureController* c : _characters) {
        // The creature's own level counts as reached: at room level 3, levels 1 to 3 are opened
        // and 4 is not.
        if (c->Level() <= level) {
            _openedCharacters.push_back(c);
        }
    }
    // Listeners get the member list itself, which the next update clears, so one that needs it
    // longer must copy it. At this point _openedPets still holds the pets of the previous update.
    OnOpenedCharactersUpdated().Invoke(_openedCharacters);
    _openedPets.clear();
    for (CreatureController* p : _pets) {
        if (p->Level() <= level) {
            _openedPets.push_back(p);
        }
    }
    OnOpenedPetsUpdated().Invoke(_openedPets);
}

// Searches all built pets, not just the opened ones, for a level of exactly 1. Before
// CreateCreatures has run the list is empty and nothing happens.
void CreaturesManager::BuyPet() {
    for (CreatureController* pet : _pets) {
        if (pet->Level() == 1) {
            pet->Buy();
            pet->Switch();
            return;
        }
    }
}

// Reads the saved record, not _pets, so it works without a manager; before Start it may still
// count a pet that is no longer configured.
bool CreaturesManager::IsPetBought() {
    return !Storage::DataStorage::Get<CreaturesData>()->PetsBoughtView().empty();
}

}  // namespace Brisko::Game::Logic::Creatures
