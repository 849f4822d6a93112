/*
 * Fills a buy-or-switch cell from a LevelItem and passes its two actions back to that item. The
 * text and picture come from UpdateView, while UpdateState picks which of the three button states
 * the cell has.
 */
#include "ui/popups/RoomCell.h"

#include "core/Helpers.h"
#include "economy/LevelItemType.h"
#include "engine/ui/Sprites.h"

namespace Brisko::UI::Popups {

using Game::Logic::Levels::LevelItem;

void RoomCell::UpdateView(LevelItem& item) {
    if (Engine::UI::Text* title = GetParts().title.Get()) {
        title->SetText(Game::Logic::Levels::LevelItemTypeName(item.Type()));
    }
    if (Engine::UI::Text* price = GetParts().priceLabel.Get()) {
        price->SetText(Utils::Helpers::FormatAmount(item.Price().Amount()));
    }
    // A preview the content does not have keeps the template's picture.
    if (Engine::UI::Image* image = GetParts().image.Get();
        image != nullptr && !item.PreviewSprite().empty() && Engine::UI::Sprites::Has(item.PreviewSprite())) {
        image->SetSprite(item.PreviewSprite());
    }
}

// Ownership is tested first, so an item that is not bought gets Buy whatever IsShown() says; a
// bought one is Selected when shown and Switch when not.
void RoomCell::UpdateState(LevelItem& item) {
    if (!item.IsBought()) {
        SetState(Cells::BuySwitchCellState::Buy);
    } else if (item.IsShown()) {
        SetState(Cells::BuySwitchCellState::Selected);
    } else {
        SetState(Cells::BuySwitchCellState::Switch);
    }
}

void RoomCell::OnBuy(LevelItem& item) {
    item.Buy();
}

void RoomCell::OnSwitch(LevelItem& item) {
    item.Switch();
}

}  // namespace Brisko::UI::Popups
