/*
 * Shows one creature as a cell that offers to buy it, to switch to it, or marks it as in use.
 * UpdateState derives that state from the creature, and the buy and switch actions go straight to
 * the creature. An event shared by the cells of one runtime keeps the selection single: a cell
 * that becomes selected raises it, and the others step back.
 */
#include "ui/popups/SkinCell.h"

#include "core/Helpers.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Sprites.h"

namespace Brisko::UI::Popups {

using Game::Logic::Creatures::CreatureController;

Engine::Event<SkinCell*>& SkinCell::OnSelectedState() {
    return Engine::RuntimeLocal<Engine::Event<SkinCell*>>();
}

void SkinCell::OnEnable() {
    Subscribe(OnSelectedState(), [this](SkinCell* cell) { SelectedStateCallback(cell); });
}

void SkinCell::UpdateView(CreatureController& creature) {
    if (Engine::UI::Text* title = GetParts().title.Get()) {
        title->SetText(creature.Name());
    }
    if (Engine::UI::Text* price = GetParts().priceLabel.Get()) {
        price->SetText(Utils::Helpers::FormatAmount(creature.Price().Amount()));
    }
    // A preview the content does not have keeps the template's picture.
    if (Engine::UI::Image* image = GetParts().image.Get();
        image != nullptr && !creature.PreviewSprite().empty() &&
        Engine::UI::Sprites::Has(creature.PreviewSprite())) {
        image->SetSprite(creature.PreviewSprite());
    }
}

void SkinCell::UpdateState(CreatureController& creature) {
    if (!creature.IsBought()) {
        SetState(Cells::BuySwitchCellState::Buy);
    } else if (creature.IsActive()) {
        SetState(Cells::BuySwitchCellState::Selected);
        OnSelectedState().Invoke(this);
    } else {
        SetState(Cells::BuySwitchCellState::Switch);
    }
}

void SkinCell::OnBuy(CreatureController& creature) {
    creature.Buy();
}

void SkinCell::OnSwitch(CreatureController& creature) {
    creature.Switch();
}

void SkinCell::SelectedStateCallback(SkinCell* cell) {
    // The sender skips itself, or it would drop the state it has just taken. With A selected and B
    // raising the event, A goes to Switch, B stays selected, and cells in Buy are untouched.
    if (cell != this && State() == Cells::BuySwitchCellState::Selected) {
        SetState(Cells::BuySwitchCellState::Switch);
    }
}

}  // namespace Brisko::UI::Popups
