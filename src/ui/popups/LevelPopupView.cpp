/*
 * Creates the level cards when the popup is enabled and destroys them when it is disabled, so each
 * showing starts from the progress of that moment. Nothing updates the cards in between. A card
 * can vanish before the popup does, so the code that walks _cells tests each reference first.
 */
#include "ui/popups/LevelPopupView.h"

#include "economy/LevelProgressController.h"
#include "economy/LevelsOrderConfig.h"
#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"
#include "ui/popups/LevelCell.h"

namespace Brisko::UI::Popups {

// Destroyed cards are left out and failed ones were never added, so an index here is not certain
// to be the level minus 1.
std::vector<LevelCell*> LevelPopupView::Cells() const {
    std::vector<LevelCell*> cells;
    for (const Engine::Ref<LevelCell>& cell : _cells) {
        if (LevelCell* alive = cell.Get()) {
            cells.push_back(alive);
        }
    }
    return cells;
}

void LevelPopupView::OnEnable() {
    PopupView::OnEnable();
    const Game::Logic::Levels::LevelProgressController* progress =
        Game::Logic::Levels::LevelProgressController::Instance();
    // Without a progress controller the popup opens with no cards.
    if (progress == nullptr) {
        return;
    }
    const int selected = progress->RoomsLevelSelected();
    const Game::Logic::Levels::LevelsOrderConfig& config = progress->LevelsOrder();
    for (int roomLevel = 1; roomLevel <= config.LastLevel(); ++roomLevel) {
        Engine::GameObject* object = Engine::Prefabs::Instantiate(_interiorPanelPrefab, _content.Get());
        LevelCell* cell = object != nullptr ? object->GetComponent<LevelCell>() : nullptr;
        if (cell == nullptr) {
            Engine::Log::ErrorFormat("LevelPopupView: the card prefab \"{0}\" has no LevelCell",
                                     _interiorPanelPrefab);
            Engine::GameObject::Destroy(object);
            continue;
        }
        Game::Logic::Levels::LevelProgressInfo info = progress->GetRoomProgress(roomLevel);
        // A level passed always shows as complete.
        if (roomLevel < selected) {
            // With level 3 selected, a level 2 that stands at 4 of 6 shows 6/6, while level 3
            // keeps its real count.
            info.doneCount = info.totalCount;
        }
        cell->SetData(info, *config.GetLevel(roomLevel));
        // With level 3 selected, 1 and 2 are opened, 3 is selected and 4 onwards are closed.
        cell->SetState(roomLevel < selected    ? LevelCellState::Opened
                       : roomLevel == selected ? LevelCellState::Selected
                                               : LevelCellState::Closed);
        _cells.emplace_back(cell);
    }
}

void LevelPopupView::OnDisable() {
    for (const Engine::Ref<LevelCell>& cell : _cells) {
        if (LevelCell* alive = cell.Get()) {
            Engine::GameObject::Destroy(alive->GetGameObject());
        }
    }
    // Emptied so that the next OnEnable does not append its cards behind dead references.
    _cells.clear();
    PopupView::OnDisable();
}

}  // namespace Brisko::UI::Popups
