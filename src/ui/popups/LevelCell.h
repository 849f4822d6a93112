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
        Engine::Ref<Engine::UI::Image> levelImage;
        Engine::Ref<Engine::UI::Image> closedLevelImage;
        Engine::Ref<Engine::GameObject> openedItemsCounterContainer;
        Engine::Ref<Engine::UI::Text> openedItemsCounterLabel;
        Engine::Ref<Engine::UI::Text> levelNameLabel;
        // Optional.
        Engine::Ref<Engine::UI::Image> foregroundImage;
        Engine::Color defaultForegroundColor = Engine::Color::White();
        Engine::Color selectedForegroundColor = Engine::Color::White();
        Engine::Color defaultLevelNameColor = Engine::Color::Black();
        Engine::Color selectedLevelNameColor = Engine::Color::Black();
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // The level must outlive the card (the configuration does).
    void SetData(Game::Logic::Levels::LevelProgressInfo data, const Game::Logic::Levels::LevelConfig& level);
    void SetState(LevelCellState levelState);

    const Game::Logic::Levels::LevelProgressInfo& Data() const { return _data; }

private:
    Parts _parts;
    Game::Logic::Levels::LevelProgressInfo _data;
    const Game::Logic::Levels::LevelConfig* _level = nullptr;
};

}  // namespace Brisko::UI::Popups
