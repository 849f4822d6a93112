/*
 * Ties a scene object to a configured creature and keeps one shown per creature type through a
 * shared selection event. Init attaches the creature and shows it if it is the selected one. A
 * later switch shows the new creature first, then raises the event, on which the other controllers
 * hide themselves.
 */
#include "economy/CreatureController.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace Brisko::Game::Logic::Creatures {

namespace {

struct CreatureControllerEvents {
    Engine::Event<CreatureController*> onCreatureSelected;
    Engine::Event<CreatureController*> onCreatureBought;
};

CreatureControllerEvents& Events() {
    return Engine::RuntimeLocal<CreatureControllerEvents>();
}

// A static, because the getters return references that must outlive the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

const Currencies::Price& EmptyPrice() {
    static const Currencies::Price price(Currencies::Currency::TapCoin, "0");
    return price;
}

}  // namespace

Engine::Event<CreatureController*>& CreatureController::OnCreatureSelected() {
    return Events().onCreatureSelected;
}
Engine::Event<CreatureController*>& CreatureController::OnCreatureBought() {
    return Events().onCreatureBought;
}

// Before Init there is no creature, and the controller counts as a Character.
Creatures::CreatureType CreatureController::Type() const {
    return _creature ? _creature->CreatureType() : Creatures::CreatureType::Character;
}
const std::string& CreatureController::Name() const {
    return _creature ? _creature->Name() : EmptyText();
}
int CreatureController::Level() const {
    return _creature ? _creature->OpensOnLevel() : 0;
}
const Currencies::Price& CreatureController::Price() const {
    return _creature ? _creature->Price() : EmptyPrice();
}
const std::string& CreatureController::PreviewSprite() const {
    return _creature ? _creature->Preview() : EmptyText();
}

// Has to come before Init: its Hide would put out a creature that Init has already shown.
void CreatureController::Awake() {
    Hide();
    _selectedSubscription = OnCreatureSelected().Subscribe([this](CreatureController* c) { Select(c); });
}

void CreatureController::Init(const Creature& creature) {
    _creature = &creature;
    _isBought = creature.Bought();
    // Selects directly, without raising the event, so other controllers are not told.
    if (creature.Selected()) {
        Select(this);
    }
}

// Another creature hides this one only if both have the same type: choosing a pet leaves the
// character visible. Null is ignored.
void CreatureController::Select(CreatureController* selected) {
    if (selected == this) {
        if (_creature) {
            _creature->SetSelected(true);
        }
        Show();
    } else if (selected != nullptr && IsActive() && selected->Type() == Type()) {
        Hide();
    }
}

void CreatureController::Show() {
    _isShown = true;
    GetGameObject()->SetActive(true);
}

void CreatureController::Hide() {
    GetGameObject()->SetActive(false);
}

bool CreatureController::IsActive() const {
    return GetGameObject()->ActiveSelf();
}

void CreatureController::Buy() {
    _isBought = true;
    if (_creature) {
        _creature->SetBought(true);
    }
    // Raised last, so listeners already see the creature as bought.
    OnCreatureBought().Invoke(this);
}

// The direct call works even before Awake has subscribed; once subscribed, this controller also
// selects itself again through the event.
void CreatureController::Switch() {
    Select(this);
    OnCreatureSelected().Invoke(this);
}

}  // namespace Brisko::Game::Logic::Creatures
