#pragma once
// The room's level progression. Every configured furnishing exists in the scene; at the current room level
// the player buys the five furnishings and switches each into place, and when all five are placed the next
// (free) room is taken over and the furnishings of the new level are offered. Reinvesting starts over.

#include "core/SingletonPersistent.h"
#include "economy/LevelItemType.h"
#include "economy/LevelProgressInfo.h"
#include "economy/LevelsOrderConfig.h"
#include "economy/ProgressionData.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class Transform;
}

namespace Brisko::Game::Logic::Levels {

class LevelItem;

class LevelProgressController : public Utils::SceneSingleton<LevelProgressController> {
public:
    // The levels must outlive the component (the scene's configuration does).
    explicit LevelProgressController(const LevelsOrderConfig& levelsOrderConfig)
        : _levelsOrderConfig(&levelsOrderConfig) {}

    // The furnishings offered in the room popup (empty once the last level is complete).
    const std::vector<LevelItem*>& ShowList() const { return _showList; }
    // The furnishings of the current room level not yet placed.
    const std::vector<LevelItem*>& ProgressList() const { return _progressList; }
    // The current room level.
    int RoomsLevelSelected() const { return _progressionData ? _progressionData->RoomsLevelSelected() : 0; }

    void Initialize();
    void Dispose();
    LevelProgressInfo GetRoomProgress(int roomLevel) const;
    // A fresh record, saved at once; nothing else changes until the game restarts.
    void resetNewRound();

    Engine::Event<>& OnShowListUpdated() { return _onShowListUpdated; }
    Engine::Event<>& OnNewLevelReached() { return _onNewLevelReached; }

    // The item of a kind at a level, or nullptr.
    LevelItem* GetItemToBuy(LevelItemType kind, int level) const;
    // Bought and placed levels per kind; a kind outside the enumeration is logged and reads 0.
    int GetRaisedLevel(LevelItemType kind) const;
    int GetSelectedLevel(LevelItemType kind) const;
    const ProgressionData& Progression() const { return *_progressionData; }
    const LevelsOrderConfig& LevelsOrder() const { return *_levelsOrderConfig; }

protected:
    void OnSingletonInitialized() override;

private:
    void LoadItems();
    Engine::Transform* ParentOf(LevelItemType kind) const;
    std::vector<Engine::Ref<LevelItem>>* ListOf(LevelItemType kind);
    const std::vector<Engine::Ref<LevelItem>>* ListOf(LevelItemType kind) const;
    void SetRaisedLevel(LevelItemType kind, int level);
    void SetSelectedLevel(LevelItemType kind, int level);
    void InitializeItem(LevelItem& item) const;
    void FitSavedLevelsToConfiguration();
    // When the next room is free, buys and places it (the room is complete); false otherwise.
    bool TakeOverNextRoom();
    void RebuildProgressList();
    void RebuildShowList();
    void ItemBoughtCallback(LevelItem* item);
    void ItemSelectedCallback(LevelItem* item);
    void ReinvestedCallback();

    const LevelsOrderConfig* _levelsOrderConfig;
    std::vector<Engine::Ref<LevelItem>> _rooms;
    std::vector<Engine::Ref<LevelItem>> _workplaces;
    std::vector<Engine::Ref<LevelItem>> _beds;
    std::vector<Engine::Ref<LevelItem>> _lamps;
    std::vector<Engine::Ref<LevelItem>> _shelfs;
    std::vector<Engine::Ref<LevelItem>> _posters;
    std::shared_ptr<ProgressionData> _progressionData;
    std::vector<LevelItem*> _progressList;
    std::vector<LevelItem*> _showList;
    Engine::Event<> _onShowListUpdated;
    Engine::Event<> _onNewLevelReached;
    // Item bought and item selected, for the controller's whole life.
    std::array<Engine::Subscription, 2> _itemSubscriptions;
    // From Initialize to Dispose.
    Engine::Subscription _reinvestedSubscription;
    bool _loaded = false;
};

}  // namespace Brisko::Game::Logic::Levels
