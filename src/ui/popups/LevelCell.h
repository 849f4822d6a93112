#pragma once
// A card of the level popup: the level's name and room picture, how many of its furnishings are in place,
// and its state (a lock over a level not reached, the selected colours on the current one).

#include "economy/LevelProgressInfo.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popups/LevelCellState.h"

namespace Brisko::Game::Logic::Levels {
struct LevelConfig;
}

namespace Brisko::UI::Popups {

class LevelCell : public Engine::Component {
public:
    // Authoring, before the component is created.
    struct Parts {
        Engine::UI::Image* levelImage = nullptr;
        Engine::UI::Image* closedLevelImage = nullptr;
        Engine::GameObject* openedItemsCounterContainer = nullptr;
        Engine::UI::Text* openedItemsCounterLabel = nullptr;
        Engine::UI::Text* levelNameLabel = nullptr;
        // Optional.
        Engine::UI::Image* foregroundImage = nullptr;
        Engine::Color defaultForegroundColor = Engine::Color::White();
        Engine::Color selectedForegroundColor = Engine::Color::White();
        Engine::Color defaultLevelNameColor = Engine::Color::Black();
        Engine::Color selectedLevelNameColor = Engine::Color::Black();
    };
    void SetParts(const Parts& parts);

    // The level must outlive the card (the configuration does).
    void SetData(Game::Logic::Levels::LevelProgressInfo data, const Game::Logic::Levels::LevelConfig& level);
    void SetState(LevelCellState levelState);

    const Game::Logic::Levels::LevelProgressInfo& Data() const { return _data; }
    Engine::UI::Image* ClosedLevelImage() const { return _closedLevelImage.Get(); }
    Engine::GameObject* OpenedItemsCounterContainer() const { return _openedItemsCounterContainer.Get(); }
    Engine::UI::Text* OpenedItemsCounterLabel() const { return _openedItemsCounterLabel.Get(); }
    Engine::UI::Text* LevelNameLabel() const { return _levelNameLabel.Get(); }
    Engine::UI::Image* ForegroundImage() const { return _foregroundImage.Get(); }

private:
    Engine::Ref<Engine::UI::Image> _levelImage;
    Engine::Ref<Engine::UI::Image> _closedLevelImage;
    Engine::Ref<Engine::GameObject> _openedItemsCounterContainer;
    Engine::Ref<Engine::UI::Text> _openedItemsCounterLabel;
    Engine::Ref<Engine::UI::Text> _levelNameLabel;
    Engine::Ref<Engine::UI::Image> _foregroundImage;
    Engine::Color _defaultForegroundColor = Engine::Color::White();
    Engine::Color _selectedForegroundColor = Engine::Color::White();
    Engine::Color _defaultLevelNameColor = Engine::Color::Black();
    Engine::Color _selectedLevelNameColor = Engine::Color::Black();
    Game::Logic::Levels::LevelProgressInfo _data;
    const Game::Logic::Levels::LevelConfig* _level = nullptr;
};

}  // namespace Brisko::UI::Popups
