#pragma once
// A character or pet offered in the skins popup: its name, preview and price; buying marks it owned,
// switching puts it into the room. The one cell in use tells the others, so only one shows the done mark.

#include "economy/CreatureController.h"
#include "engine/base/Event.h"
#include "ui/cells/BuySwitchCell.h"

namespace Brisko::UI::Popups {

class SkinCell : public Cells::BuySwitchCell<Game::Logic::Creatures::CreatureController> {
public:
    // Raised by a cell that has just taken the selected state.
    static Engine::Event<SkinCell*>& OnSelectedState();

protected:
    void OnEnable() override;
    void UpdateView(Game::Logic::Creatures::CreatureController& creature) override;
    void UpdateState(Game::Logic::Creatures::CreatureController& creature) override;
    void OnBuy(Game::Logic::Creatures::CreatureController& creature) override;
    void OnSwitch(Game::Logic::Creatures::CreatureController& creature) override;

private:
    void SelectedStateCallback(SkinCell* cell);
};

}  // namespace Brisko::UI::Popups
