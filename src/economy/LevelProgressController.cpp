/*
 * Keeps the saved bought and placed level of each item kind in step with the item objects in the
 * scene. LoadItems creates the objects once, in level order, and the saved record then decides
 * which are bought and shown. From there item events drive the flow: a purchase updates the
 * record, while a placement also shrinks the progress list, and an empty list leads on to the next
 * free room. The progress and show lists are derived data, rebuilt from the current room level
 * whenever that level or the record changes underneath them.
 */
#include "economy/LevelProgressController.h"

#include "core/DataStorage.h"
#include "core/LevelPivots.h"
#include "economy/LevelItem.h"
#include "economy/ReinvestmentController.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

#include <fmt/format.h>
#include <algorithm>

namespace Brisko::Game::Logic::Levels {

namespace {

// The five furnishing kinds, in the order the progress and show lists take them.
constexpr LevelItemType FurnishingOrder[] = {LevelItemType::Workplace, LevelItemType::Bed,
                                             LevelItemType::Lamp, LevelItemType::Posters,
                                             LevelItemType::Shelf};

// Re-initialisation after a reinvestment, kind by kind.
constexpr LevelItemType ResetOrder[] = {LevelItemType::Posters,   LevelItemType::Lamp,
                                        LevelItemType::Shelf,     LevelItemType::Bed,
                                        LevelItemType::Workplace, LevelItemType::Room};

}  // namespace

void LevelProgressController::OnSingletonInitialized() {
    SceneSingleton<LevelProgressController>::OnSingletonInitialized();
    // The record has to be in place before items are initialised, because the per-kind level
    // getters dereference it without a check.
    _progressionData = Storage::DataStorage::Get<ProgressionData>(
        [this] { return ProgressionData::NewSave(*_levelsOrderConfig); });
    // Subscribed before any item exists, so this controller hears a switch before the items do.
    _itemSubscriptions = {
        LevelItem::OnItemBought().Subscribe([this](LevelItem* item) { ItemBoughtCallback(item); }),
        LevelItem::OnItemSelected().Subscribe([this](LevelItem* item) { ItemSelectedCallback(item); }),
    };
}

// May run again after Dispose: the item objects are created on the first run only, while both
// lists are rebuilt on every run.
void LevelProgressController::Initialize() {
    if (!_loaded) {
        // Comes before LoadItems because an item is shown only when its level equals the saved
        // one. With a saved level of 5 and three levels configured, nothing of that kind would
        // appear.
        FitSavedLevelsToConfiguration();
        LoadItems();
        _loaded = true;
    }
    // Reads each item's shown state, so the items must have been initialised by now.
    RebuildProgressList();
    // A room completed under a version with fewer levels goes on to the level added since.
    if (_progressList.empty() && TakeOverNextRoom()) {
        _onNewLevelReached.Invoke();
    }
    RebuildShowList();
    if (!_reinvestedSubscription.IsSubscribed()) {
        _reinvestedSubscription = Reinvestment::ReinvestmentController::Instance().OnReinvested().Subscribe(
            [this] { ReinvestedCallback(); });
    }
}

// Only the reinvestment subscription ends here. The items, their subscriptions and the loaded flag
// stay, so a later Initialize subscribes again without creating the objects twice.
void LevelProgressController::Dispose() {
    _reinvestedSubscription = {};
}

// Fills one list per kind by walking the levels in order. GetItemToBuy relies on the result: the
// item of level L sits at index L - 1 of its kind's list.
void LevelProgressController::LoadItems() {
    int level = LevelsOrderConfig::FirstLevel;
    for (const LevelConfig& levelConfig : _levelsOrderConfig->Levels()) {
        for (const LevelItemData& data : levelConfig.itemsList) {
            std::vector<Engine::Ref<LevelItem>>* list = ListOf(data.Type());
            // A kind without a list is skipped before anything is instantiated, so no stray object
            // is left in the scene.
            if (list == nullptr) {
                continue;
            }
            const std::string name =
                fmt::format("{0}{1}: {2}", LevelItemTypeName(data.Type()), level, data.Name());
            Engine::GameObject* object = Engine::Prefabs::Instantiate(data.Prefab(), ParentOf(data.Type()));
            // A furnishing without a usable template still takes its place in the progression (it shows
            // nothing), so the levels after it stay where the configuration puts them.
            if (object == nullptr) {
                Engine::Log::ErrorFormat("Level item \"{0}\" has no usable prefab \"{1}\"", name,
                                         data.Prefab().name);
                object = Engine::GameObject::Create(name, ParentOf(data.Type()));
            }
            object->SetName(name);
            LevelItem* item = object->GetComponent<LevelItem>();
            // The bare object created above as a substitute also gets its component here, so every
            // entry pushed to the list has a LevelItem.
            if (item == nullptr) {
                Engine::Log::ErrorFormat("Level item \"{0}\": its prefab has no LevelItem", name);
                item = object->AddComponent<LevelItem>();
            }
            // Data goes in first, since InitializeItem compares the item's kind and level with the
            // saved record.
            item->SetData(data, level);
            InitializeItem(*item);
            list->push_back(item);
        }
        ++level;
    }
}

// Gives the transform that new items of a kind are placed under, or nullptr when there are no
// pivots or the kind is unknown; LoadItems passes the result on unchecked.
Engine::Transform* LevelProgressController::ParentOf(LevelItemType kind) const {
    const LevelPivots* pivots = LevelPivots::Instance();
    if (pivots == nullptr) {
        return nullptr;
    }
    switch (kind) {
        case LevelItemType::Room:
            return pivots->RoomsParent();
        case LevelItemType::Bed:
            return pivots->BedsParent();
        case LevelItemType::Lamp:
            return pivots->LampsParent();
        case LevelItemType::Posters:
            return pivots->PostersParent();
        case LevelItemType::Shelf:
            return pivots->ShelfsParent();
        case LevelItemType::Workplace:
            return pivots->WorkplacesParent();
    }
    return nullptr;
}

std::vector<Engine::Ref<LevelItem>>* LevelProgressController::ListOf(LevelItemType kind) {
    // Casting const away is valid because this overload runs on a non-const controller; the
    // mapping itself stays in one place, the const overload.
    return const_cast<std::vector<Engine::Ref<LevelItem>>*>(std::as_const(*this).ListOf(kind));
}

// Returns nullptr for a value outside the enumeration. LoadItems and GetItemToBuy check for that;
// ReinvestedCallback does not need to, since ResetOrder names only kinds handled here.
const std::vector<Engine::Ref<LevelItem>>* LevelProgressController::ListOf(LevelItemType kind) const {
    switch (kind) {
        case LevelItemType::Room:
            return &_rooms;
        case LevelItemType::Bed:
            return &_beds;
        case LevelItemType::Lamp:
            return &_lamps;
        case LevelItemType::Posters:
            return &_posters;
        case LevelItemType::Shelf:
            return &_shelfs;
        case LevelItemType::Workplace:
            return &_workplaces;
    }
    return nullptr;
}

// The placed level, which can be lower than the bought one from GetRaisedLevel when the player has
// bought an item but not yet switched to it.
int LevelProgressController::GetSelectedLevel(LevelItemType kind) const {
    const ProgressionData& d = *_progressionData;
    switch (kind) {
        case LevelItemType::Room:
            return d.RoomsLevelSelected();
        case LevelItemType::Bed:
            return d.BedsLevelSelected();
        case LevelItemType::Lamp:
            return d.LampsLevelSelected();
        case LevelItemType::Posters:
            return d.PostersLevelSelected();
        case LevelItemType::Shelf:
            return d.ShelfsLevelSelected();
        case LevelItemType::Workplace:
            return d.WorkspacesLevelSelected();
    }
    Engine::Log::Error("Can't find list for: " + std::to_string(static_cast<int>(kind)));
    return 0;
}

int LevelProgressController::GetRaisedLevel(LevelItemType kind) const {
    const ProgressionData& d = *_progressionData;
    switch (kind) {
        case LevelItemType::Room:
            return d.RoomsLevelRaised();
        case LevelItemType::Bed:
            return d.BedsLevelRaised();
        case LevelItemType::Lamp:
            return d.LampsLevelRaised();
        case LevelItemType::Posters:
            return d.PostersLevelRaised();
        case LevelItemType::Shelf:
            return d.ShelfsLevelRaised();
        case LevelItemType::Workplace:
            return d.WorkspacesLevelRaised();
    }
    Engine::Log::Error("Cant find list for: " + std::to_string(static_cast<int>(kind)));
    return 0;
}

// Writes only the record; the scene objects are not touched. Unlike the getters, it ignores an
// unknown kind without logging.
void LevelProgressController::SetSelectedLevel(LevelItemType kind, int level) {
    ProgressionData& d = *_progressionData;
    switch (kind) {
        case LevelItemType::Room:
            d.SetRoomsLevelSelected(level);
            break;
        case LevelItemType::Bed:
            d.SetBedsLevelSelected(level);
            break;
        case LevelItemType::Lamp:
            d.SetLampsLevelSelected(level);
            break;
        case LevelItemType::Posters:
            d.SetPostersLevelSelected(level);
            break;
        case LevelItemType::Shelf:
            d.SetShelfsLevelSelected(level);
            break;
        case LevelItemType::Workplace:
            d.SetWorkspacesLevelSelected(level);
            break;
    }
}

// Overwrites the bought level as given, without comparing it with the old one, so a lower level
// would lower the record.
void LevelProgressController::SetRaisedLevel(LevelItemType kind, int level) {
    ProgressionData& d = *_progressionData;
    switch (kind) {
        case LevelItemType::Room:
            d.SetRoomsLevelRaised(level);
            break;
        case LevelItemType::Bed:
            d.SetBedsLevelRaised(level);
            break;
        case LevelItemType::Lamp:
            d.SetLampsLevelRaised(level);
            break;
        case LevelItemType::Posters:
            d.SetPostersLevelRaised(level);
            break;
        case LevelItemType::Shelf:
            d.SetShelfsLevelRaised(level);
            break;
        case LevelItemType::Workplace:
            d.SetWorkspacesLevelRaised(level);
            break;
    }
}

// Derives an item's state from the record alone. With level 3 bought and level 2 placed, the items
// of levels 1 to 3 become bought and only that of level 2 is shown. It is also used on existing
// items after a reinvestment, hence the shown flag is cleared first.
void LevelProgressController::InitializeItem(LevelItem& item) const {
    item.SetIsShown(false);
    item.SetIsBought(GetRaisedLevel(item.Type()) >= item.Level());
    if (GetSelectedLevel(item.Type()) == item.Level()) {
        item.Show();
    } else {
        item.Hide();
    }
}

// Level 3 becomes index 2. The size check matters as well as the level check: a list can be
// shorter than the configuration, for instance before LoadItems has run. The item is returned
// whether or not it is already bought.
LevelItem* LevelProgressController::GetItemToBuy(LevelItemType kind, int level) const {
    int index = -1;
    const std::vector<Engine::Ref<LevelItem>>* list = ListOf(kind);
    if (list == nullptr || !_levelsOrderConfig->TryGetLevelIndex(level, index) ||
        static_cast<size_t>(index) >= list->size()) {
        return nullptr;
    }
    return (*list)[static_cast<size_t>(index)].Get();
}

void LevelProgressController::RebuildProgressList() {
    _progressList.clear();
    const int roomLevel = RoomsLevelSelected();
    for (LevelItemType kind : FurnishingOrder) {
        LevelItem* item = GetItemToBuy(kind, roomLevel);
        // The test is on being shown, not on being bought, so an item that was bought but never
        // switched into place still holds the level back.
        if (item != nullptr && !item->IsShown()) {
            _progressList.push_back(item);
        }
    }
}

// Unlike the progress list, this keeps furnishings that are already placed. Listeners are notified
// on every rebuild, even when the content is the same.
void LevelProgressController::RebuildShowList() {
    _showList.clear();
    const int roomLevel = RoomsLevelSelected();
    for (LevelItemType kind : FurnishingOrder) {
        if (LevelItem* item = GetItemToBuy(kind, roomLevel)) {
            _showList.push_back(item);
        }
    }
    // Only the last level can empty the list. With three levels and the room at 3, it is cleared
    // once all offered kinds have a placed level of 3; at room level 2 it stays filled.
    if (roomLevel >= _levelsOrderConfig->LastLevel()) {
        const bool allPlaced = std::all_of(
            _showList.begin(), _showList.end(),
            [this, roomLevel](LevelItem* item) { return GetSelectedLevel(item->Type()) >= roomLevel; });
        if (allPlaced) {
            _showList.clear();
        }
    }
    _onShowListUpdated.Invoke();
}

// Buying leaves both lists alone, because progress is counted by placement.
void LevelProgressController::ItemBoughtCallback(LevelItem* item) {
    if (item != nullptr) {
        SetRaisedLevel(item->Type(), item->Level());
    }
}

void LevelProgressController::ItemSelectedCallback(LevelItem* item) {
    if (item == nullptr) {
        return;
    }
    SetSelectedLevel(item->Type(), item->Level());
    // A room is switched from within TakeOverNextRoom while the progress list is still empty.
    // Going on from here would take over yet another room inside that call.
    if (item->Type() == LevelItemType::Room) {
        return;
    }
    // Has no effect for an item that is not listed, such as a furnishing of an earlier level being
    // put back.
    std::erase(_progressList, item);
    if (!_progressList.empty()) {
        return;
    }
    TakeOverNextRoom();
    // Runs after the takeover so it picks up the new room level, and before the event so that
    // listeners read the new list.
    RebuildShowList();
    // Also raised when no further room was taken over, as on the last level, so listeners cannot
    // assume that the room level has changed.
    _onNewLevelReached.Invoke();
}

bool LevelProgressController::TakeOverNextRoom() {
    // Counts from the bought room level: with room 2 bought it looks up room 3. Past the last
    // level the lookup gives nullptr and the takeover ends there.
    LevelItem* nextRoom = GetItemToBuy(LevelItemType::Room, _progressionData->RoomsLevelRaised() + 1);
    if (nextRoom == nullptr || nextRoom->Price().Amount() != Engine::Decimal()) {
        return false;
    }
    // Bought before it is switched, so the bought level is recorded ahead of the placed one.
    nextRoom->Buy();
    // Re-enters the selection handler for the room: its placed level becomes the current room level.
    nextRoom->Switch();
    RebuildProgressList();
    return true;
}

// Levels saved beyond the configured ones (a later version has fewer) come down to the last one, so the
// room shows and the round can be completed.
void LevelProgressController::FitSavedLevelsToConfiguration() {
    const int last = _levelsOrderConfig->LastLevel();
    // ResetOrder is used because it includes the room, which FurnishingOrder leaves out.
    for (LevelItemType kind : ResetOrder) {
        if (GetRaisedLevel(kind) > last || GetSelectedLevel(kind) > last) {
            Engine::Log::WarningFormat("{0} was saved at level {1} of the {2} there are now",
                                       LevelItemTypeName(kind), GetRaisedLevel(kind), last);
            // Each value is capped on its own: with three levels, bought 5 and placed 2 become 3
            // and 2.
            SetRaisedLevel(kind, std::min(GetRaisedLevel(kind), last));
            SetSelectedLevel(kind, std::min(GetSelectedLevel(kind), last));
        }
    }
}

// Starts the progression over with the existing objects. The new record must be stored first, as
// InitializeItem reads its levels, and the lists come last, as they depend on the shown states set
// in the loop.
void LevelProgressController::ReinvestedCallback() {
    _progressionData = Storage::DataStorage::Update(ProgressionData::NewSave(*_levelsOrderConfig));
    for (LevelItemType kind : ResetOrder) {
        for (const auto& ref : *ListOf(kind)) {
            if (LevelItem* item = ref.Get()) {
                InitializeItem(*item);
            }
        }
    }
    RebuildProgressList();
    RebuildShowList();
}

// Works for any level, not just the current one. A level outside the configuration yields no room
// and 0 of 0; a kind with no item there is left out of the total.
LevelProgressInfo LevelProgressController::GetRoomProgress(int roomLevel) const {
    LevelProgressInfo info;
    info.roomObject = GetItemToBuy(LevelItemType::Room, roomLevel);
    for (LevelItemType kind : FurnishingOrder) {
        if (const LevelItem* item = GetItemToBuy(kind, roomLevel)) {
            ++info.totalCount;
            if (item->IsShown()) {
                ++info.doneCount;
            }
        }
    }
    return info;
}

// Unlike ReinvestedCallback, this leaves the items and lists as they are, although the level
// getters read the new record at once.
void LevelProgressController::resetNewRound() {
    _progressionData = Storage::DataStorage::Update(ProgressionData::NewSave(*_levelsOrderConfig));
}

}  // namespace Brisko::Game::Logic::Levels
