#include "ui/popups/LevelCell.h"

#include "economy/LevelConfig.h"
#include "economy/LevelItem.h"
#include "engine/ui/Sprites.h"

#include <fmt/format.h>

namespace Brisko::UI::Popups {

namespace {

template <class T>
void SetShown(const Engine::Ref<T>& part, bool shown) {
    if (T* target = part.Get()) {
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            target->SetActive(shown);
        } else {
            target->GetGameObject()->SetActive(shown);
        }
    }
}

}  // namespace

void LevelCell::SetParts(const Parts& parts) {
    _levelImage = parts.levelImage;
    _closedLevelImage = parts.closedLevelImage;
    _openedItemsCounterContainer = parts.openedItemsCounterContainer;
    _openedItemsCounterLabel = parts.openedItemsCounterLabel;
    _levelNameLabel = parts.levelNameLabel;
    _foregroundImage = parts.foregroundImage;
    _defaultForegroundColor = parts.defaultForegroundColor;
    _selectedForegroundColor = parts.selectedForegroundColor;
    _defaultLevelNameColor = parts.defaultLevelNameColor;
    _selectedLevelNameColor = parts.selectedLevelNameColor;
}

void LevelCell::SetData(Game::Logic::Levels::LevelProgressInfo data,
                        const Game::Logic::Levels::LevelConfig& level) {
    _data = data;
    _level = &level;
    if (Engine::UI::Text* name = _levelNameLabel.Get()) {
        name->SetText(level.levelName);
    }
    // A preview the content does not have keeps the template's picture.
    if (Engine::UI::Image* image = _levelImage.Get(); image != nullptr && data.roomObject != nullptr) {
        const std::string& preview = data.roomObject->PreviewSprite();
        if (!preview.empty() && Engine::UI::Sprites::Has(preview)) {
            image->SetSprite(preview);
        }
    }
    if (Engine::UI::Text* counter = _openedItemsCounterLabel.Get()) {
        counter->SetText(fmt::format("{0}/{1}", data.doneCount, data.totalCount));
    }
}

void LevelCell::SetState(LevelCellState levelState) {
    const bool selected = levelState == LevelCellState::Selected;
    if (Engine::UI::Image* foreground = _foregroundImage.Get()) {
        foreground->SetColor(selected ? _selectedForegroundColor : _defaultForegroundColor);
    }
    if (Engine::UI::Text* name = _levelNameLabel.Get()) {
        name->SetColor(selected ? _selectedLevelNameColor : _defaultLevelNameColor);
    }
    const bool closed = levelState == LevelCellState::Closed;
    SetShown(_closedLevelImage, closed);
    SetShown(_openedItemsCounterContainer, !closed);
    // A level not reached hides its counter; the other states leave the label as it is.
    if (closed) {
        SetShown(_openedItemsCounterLabel, false);
    }
}

}  // namespace Brisko::UI::Popups
