/*
 * Fills the open tab of the skins popup with one cell per offered creature. UpdateBuyList is the
 * single path for this: opening the popup and clicking a tab both end there, and it discards the
 * old cells before making new ones for _currPanel. The click handlers therefore set _currPanel
 * first and rebuild second. _buttonList records the cells made so that RemoveCells can destroy
 * them, which hiding the popup does too while the level controller still exists.
 */
#include "ui/popups/SkinsPopupView.h"

#include "economy/CreatureController.h"
#include "economy/CreaturesManager.h"
#include "economy/LevelProgressController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "ui/popups/SkinCell.h"

namespace Brisko::UI::Popups {

using Game::Logic::Creatures::CreatureController;
using Game::Logic::Creatures::CreaturesManager;

namespace {

void SetShown(Engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->GetGameObject()->SetActive(shown);
    }
}

}  // namespace

std::vector<SkinCell*> SkinsPopupView::Cells() const {
    std::vector<SkinCell*> cells;
    for (const Engine::Ref<SkinCell>& cell : _buttonList) {
        if (SkinCell* alive = cell.Get()) {
            cells.push_back(alive);
        }
    }
    return cells;
}

void SkinsPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _parts.charactersButton.Get()) {
        Subscribe(button->OnClick, [this] { CharactersButtonClickCallback(); });
    }
    Engine::UI::Button* pet = _parts.petButton.Get();
    // Pet ownership is read at each enabling. Without a pet the tab button is hidden and gets no
    // click handler, so _currPanel cannot become Pets from here.
    if (CreaturesManager::IsPetBought()) {
        SetShown(pet, true);
        if (pet != nullptr) {
            Subscribe(pet->OnClick, [this] { PetButtonClickCallback(); });
        }
    } else {
        SetShown(pet, false);
    }
    UpdateBuyList();
}

void SkinsPopupView::OnDisable() {
    // While the scene is torn down the creatures may be gone already, and the cells with them.
    if (Game::Logic::Levels::LevelProgressController::Instance() != nullptr) {
        RemoveCells();
    }
    PopupView::OnDisable();
}

void SkinsPopupView::UpdateBuyList() {
    RemoveCells();
    const bool characters = _currPanel == SkinType::Characters;
    SetShown(_parts.charactersPanel.Get(), characters);
    SetShown(_parts.petPanel.Get(), !characters);
    if (Engine::UI::Button* button = _parts.charactersButton.Get()) {
        // The button of the open tab is disabled, so only the other tab can be clicked.
        button->SetInteractable(!characters);
    }
    if (Engine::UI::Button* button = _parts.petButton.Get()) {
        button->SetInteractable(characters);
    }
    CreaturesManager* manager = CreaturesManager::Instance();
    // Without a manager the panels are already switched but stay empty, since the old cells went
    // first.
    if (manager == nullptr) {
        return;
    }
    if (characters) {
        CreateCells(_parts.characterTransform.Get(), manager->OpenedCharacters());
    } else if (CreaturesManager::IsPetBought()) {
        CreateCells(_parts.petTransform.Get(), manager->OpenedPets());
    }
}

void SkinsPopupView::CreateCells(Engine::RectTransform* parent,
                                 const std::vector<CreatureController*>& creatures) {
    // The list can change while cells are made (a cell in use reports itself), so walk a copy.
    const std::vector<CreatureController*> list = creatures;
    for (CreatureController* creature : list) {
        if (creature == nullptr) {
            continue;
        }
        Engine::GameObject* object = Engine::Prefabs::Instantiate(_parts.cellPrefab, parent);
        SkinCell* cell = object != nullptr ? object->GetComponent<SkinCell>() : nullptr;
        // A failed instantiation and a prefab without the component both end here: the error is
        // logged and the next creature is tried.
        if (cell == nullptr) {
            Engine::Log::ErrorFormat("SkinsPopupView: the cell prefab \"{0}\" has no SkinCell",
                                     _parts.cellPrefab);
            Engine::GameObject::Destroy(object);
            continue;
        }
        cell->Init(*creature);
        _buttonList.emplace_back(cell);
    }
}

void SkinsPopupView::RemoveCells() {
    for (const Engine::Ref<SkinCell>& cell : _buttonList) {
        if (SkinCell* alive = cell.Get()) {
            Engine::GameObject::Destroy(alive->GetGameObject());
        }
    }
    // Cells that are already gone are skipped above, yet their entries must go as well, or the
    // list would grow with each rebuild.
    _buttonList.clear();
}

void SkinsPopupView::CharactersButtonClickCallback() {
    _currPanel = SkinType::Characters;
    UpdateBuyList();
}

void SkinsPopupView::PetButtonClickCallback() {
    _currPanel = SkinType::Pets;
    UpdateBuyList();
}

}  // namespace Brisko::UI::Popups
