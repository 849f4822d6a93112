/*
 * Paints a level card in two separate steps: SetData fills in the name, picture and counter, and
 * SetState sets the colours, the lock and what is visible. Neither calls the other, so whoever
 * creates a card has to call both. Parts that are not set are skipped one by one.
 */
#include "ui/popups/LevelCell.h"

#include "economy/LevelConfig.h"
#include "economy/LevelItem.h"
#include "engine/ui/Sprites.h"

#include <fmt/format.h>

namespace Brisko::UI::Popups {

namespace {

// A GameObject is switched directly and a component through the object it sits on. The choice is
// made at compile time, so each type only needs the calls of its own branch.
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

void LevelCell::SetData(Game::Logic::Levels::LevelProgressInfo data,
                        const Game::Logic::Levels::LevelConfig& level) {
    _data = data;
    _level = &level;
    if (Engine::UI::Text* name = _parts.levelNameLabel.Get()) {
        name->SetText(level.levelName);
    }
    // A preview the content does not have keeps the template's picture.
    if (Engine::UI::Image* image = _parts.levelImage.Get(); image != nullptr && data.roomObject != nullptr) {
        const std::string& preview = data.roomObject->PreviewSprite();
        if (!preview.empty() && Engine::UI::Sprites::Has(preview)) {
            image->SetSprite(preview);
        }
    }
    if (Engine::UI::Text* counter = _parts.openedItemsCounterLabel.Get()) {
        // The counts are shown as given, for example 2/5. A caller that wants a passed level to
        // read as complete has to change them beforehand.
        counter->SetText(fmt::format("{0}/{1}", data.doneCount, data.totalCount));
    }
}

void LevelCell::SetState(LevelCellState levelState) {
    // Only the current level gets its own colours; opened and closed cards share the default ones
    // and differ by the lock and the counter.
    const bool selected = levelState == LevelCellState::Selected;
    if (Engine::UI::Image* foreground = _parts.foregroundImage.Get()) {
        foreground->SetColor(selected ? _parts.selectedForegroundColor : _parts.defaultForegroundColor);
    }
    if (Engine::UI::Text* name = _parts.levelNameLabel.Get()) {
        name->SetColor(selected ? _parts.selectedLevelNameColor : _parts.defaultLevelNameColor);
    }
    const bool closed = levelState == LevelCellState::Closed;
    SetShown(_parts.closedLevelImage, closed);
    SetShown(_parts.openedItemsCounterContainer, !closed);
    // A level not reached hides its counter; the other states leave the label as it is.
    if (closed) {
        SetShown(_parts.openedItemsCounterLabel, false);
    }
}

}  // namespace Brisko::UI::Popups
