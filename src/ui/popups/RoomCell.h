#pragma once
// A furnishing offered in the room popup: its kind, preview and price; buying places the item's purchase,
// switching puts it into the room.

#include "economy/LevelItem.h"
#include "ui/cells/BuySwitchCell.h"

namespace Brisko::UI::Popups {

class RoomCell : public Cells::BuySwitchCell<Game::Logic::Levels::LevelItem> {
protected:
    void UpdateView(Game::Logic::Levels::LevelItem& item) override;
    void UpdateState(Game::Logic::Levels::LevelItem& item) override;
    void OnBuy(Game::Logic::Levels::LevelItem& item) override;
    void OnSwitch(Game::Logic::Levels::LevelItem& item) override;
};

}  // namespace Brisko::UI::Popups
