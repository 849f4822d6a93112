/*
 * Keeps a grid of RoomCell objects in step with the list held by LevelProgressController. Enabling
 * the popup subscribes to the controller's list event and builds the cells; each event then
 * destroys them and builds the list anew, so no cell is updated in place. _buttonList is the
 * shared record of what was built, and RemoveButtons must run before CreateButtons or the old
 * cells would stay beside the new ones.
 */
#include "ui/popups/RoomPopupView.h"

#include "economy/LevelProgressController.h"
#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"
#include "ui/popups/RoomCell.h"
#include "ui/views/UIMediator.h"

namespace Brisko::UI::Popups {

using Game::Logic::Levels::LevelProgressController;

// The Refs may outlive their cells, so dead ones are skipped and the result can be shorter than
// _buttonList.
std::vector<RoomCell*> RoomPopupView::Cells() const {
    std::vector<RoomCell*> cells;
    for (const Engine::Ref<RoomCell>& cell : _buttonList) {
        if (RoomCell* alive = cell.Get()) {
            cells.push_back(alive);
        }
    }
    return cells;
}

void RoomPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _reinvestButton.Get()) {
        Subscribe(button->OnClick, [this] { ReinvestButtonClickCallback(); });
    }
    if (LevelProgressController* controller = LevelProgressController::Instance()) {
        Subscribe(controller->OnShowListUpdated(), [this] { UpdateBuyList(); });
    }
    CreateButtons();
}

void RoomPopupView::OnDisable() {
    // While the scene is torn down the controller may be gone already, and the cells with it.
    if (LevelProgressController::Instance() != nullptr) {
        RemoveButtons();
    }
    PopupView::OnDisable();
}

void RoomPopupView::UpdateBuyList() {
    RemoveButtons();
    CreateButtons();
}

// Without a controller the list counts as empty: no cell is made and the reinvest button shows.
// With, say, two items the button is hidden and two cells go under the grid.
void RoomPopupView::CreateButtons() {
    LevelProgressController* controller = LevelProgressController::Instance();
    const std::vector<Game::Logic::Levels::LevelItem*> empty;
    const std::vector<Game::Logic::Levels::LevelItem*>& items =
        controller != nullptr ? controller->ShowList() : empty;
    if (Engine::UI::Button* button = _reinvestButton.Get()) {
        button->GetGameObject()->SetActive(items.empty());
    }
    for (Game::Logic::Levels::LevelItem* item : items) {
        Engine::GameObject* object = Engine::Prefabs::Instantiate(_cellPrefab, _grid.Get());
        RoomCell* cell = object != nullptr ? object->GetComponent<RoomCell>() : nullptr;
        // A bad prefab costs only its own cell; the loop logs it and goes on to the next item.
        if (cell == nullptr) {
            Engine::Log::ErrorFormat("RoomPopupView: the cell prefab \"{0}\" has no RoomCell", _cellPrefab);
            Engine::GameObject::Destroy(object);
            continue;
        }
        cell->Init(*item);
        _buttonList.emplace_back(cell);
    }
}

void RoomPopupView::RemoveButtons() {
    for (const Engine::Ref<RoomCell>& cell : _buttonList) {
        if (RoomCell* alive = cell.Get()) {
            Engine::GameObject::Destroy(alive->GetGameObject());
        }
    }
    // Clearing drops the Refs to the destroyed cells, so the next CreateButtons starts from an
    // empty record.
    _buttonList.clear();
}

void RoomPopupView::ReinvestButtonClickCallback() {
    if (Views::UIMediator* mediator = Views::UIMediator::Instance()) {
        mediator->OpenReinvestPopup();
    }
}

}  // namespace Brisko::UI::Popups
