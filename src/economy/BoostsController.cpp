/*
 * Keeps two lists in step: the saved BoostInfo entries in the BoostsData record and the live
 * boosts made from them. Both sides share the same BoostInfo object, so entries are matched by
 * pointer and changed in place. New and saved boosts pass through one activation routine, and a
 * finished boost comes back through its event and leaves both lists.
 */
#include "economy/BoostsController.h"

#include "core/DataStorage.h"
#include "economy/BoostFactory.h"

#include <algorithm>

namespace Brisko::Game::Logic::Boosts {

void BoostsController::Initialize(float petLevelBonusPercent) {
    // Kept for boosts granted later; until this call it is 0.
    _petLevelBonusPercent = petLevelBonusPercent;
    _boostsData = Storage::DataStorage::Get<BoostsData>();
    _activeBoosts.clear();
    _endedBeforeStart.clear();
    for (const auto& info : _boostsData->Boosts()) {
        // The started test matters: a boost not yet started has no end text, which reads as the
        // minimum date-time and would count as ended.
        if (info->DurationType() == BoostDurationType::TimeLimit && info->HasStarted() &&
            info->EndDateTime() <= Engine::DateTime::Now()) {
            _endedBeforeStart.push_back(info->BoostType());
        }
        // Activation may remove the entry from the record; the loop is unaffected because it walks
        // a snapshot of the list.
        Activate(BoostFactory::Create(info, _petLevelBonusPercent));
    }
}

void BoostsController::Dispose() {
    _boostsData.reset();
    _activeBoosts.clear();
}

void BoostsController::ActivateBoost(const BoostItemConfig& config) {
    if (!_boostsData) {
        _boostsData = Storage::DataStorage::Get<BoostsData>();
    }
    std::shared_ptr<BoostInfo> info = BoostFactory::GetBoostData(config);
    std::shared_ptr<Boost> boost = BoostFactory::Create(info, _petLevelBonusPercent);
    // Recorded before activation, so that a boost finishing at once finds its entry to remove. In
    // the other order the entry would be added afterwards and stay in the save.
    _boostsData->AddBoost(info);
    Activate(boost);
}

void BoostsController::Activate(const std::shared_ptr<Boost>& boost) {
    // Held here too: a boost that finishes inside its own activation is removed from the list meanwhile.
    std::shared_ptr<Boost> keep = boost;
    // Listed and subscribed before it is activated, otherwise a finish raised during activation
    // would go unheard.
    _activeBoosts.emplace_back(keep,
                               keep->OnFinished().Subscribe([this](Boost* b) { BoostFinishedCallback(b); }));
    keep->Activate();
}

void BoostsController::BoostFinishedCallback(Boost* boost) {
    auto it = std::find_if(_activeBoosts.begin(), _activeBoosts.end(),
                           [boost](const auto& entry) { return entry.first.get() == boost; });
    // Nothing is left to do for a boost that has already been taken off the list.
    if (it == _activeBoosts.end()) {
        return;
    }
    // The routine raising the event holds the boost; it stays alive until that routine ends.
    _activeBoosts.erase(it);
    if (_boostsData) {
        _boostsData->RemoveBoost(boost->Data().get());
    }
}

void BoostsController::DeactivateBoost(const BoostItemConfig& config) {
    if (!_boostsData) {
        _boostsData = Storage::DataStorage::Get<BoostsData>();
    }
    // Collected first: deactivating can change the list (the hold boost switches touch earning).
    std::vector<std::shared_ptr<Boost>> ending;
    for (const auto& entry : _activeBoosts) {
        if (entry.first != Boost::Empty() && entry.first->Data()->BoostType() == config.BoostType()) {
            ending.push_back(entry.first);
        }
    }
    for (const auto& boost : ending) {
        _boostsData->RemoveBoost(boost->Data().get());
        boost->Deactivate();
        // Does nothing if the finish callback has already removed the boost during deactivation.
        std::erase_if(_activeBoosts, [&boost](const auto& entry) { return entry.first == boost; });
    }
}

bool BoostsController::ExtendBoost(const BoostItemConfig& config) {
    std::shared_ptr<BoostInfo> latest;
    for (const auto& entry : _activeBoosts) {
        const std::shared_ptr<BoostInfo>& info = entry.first->Data();
        if (entry.first != Boost::Empty() && info->BoostType() == config.BoostType() &&
            info->DurationType() == BoostDurationType::TimeLimit && info->HasStarted() &&
            (!latest || info->EndDateTime() > latest->EndDateTime())) {
            latest = info;
        }
    }
    if (!latest || !_boostsData) {
        return false;
    }
    // Time is added to the later of the end and now. With 2 hours to add at 14:00, an end of 15:00
    // becomes 17:00, while an end of 13:00 becomes 16:00.
    const Engine::DateTime from = std::max(latest->EndDateTime(), Engine::DateTime::Now());
    latest->SetEndDateTime(from.AddHours(static_cast<double>(config.DurationTimeHours())));
    // The change was made inside the shared entry, so the record has to be told which row to
    // write.
    _boostsData->BoostChanged(latest.get());
    return true;
}

// The Empty boost that stands in for an unreadable entry carries a default BoostInfo (type 0): it must not
// make a TapX2 look active.
bool BoostsController::IsBoostActive(BoostType type) const {
    const std::shared_ptr<Boost>& empty = Boost::Empty();
    return std::any_of(_activeBoosts.begin(), _activeBoosts.end(), [type, &empty](const auto& entry) {
        return entry.first != empty && entry.first->Data()->BoostType() == type;
    });
}

}  // namespace Brisko::Game::Logic::Boosts
