/*
 * Pays the player tap coins at a fixed interval for each investment bought, and answers questions
 * about levels, speeds and prices. Initialize first fits the saved entries to the configuration,
 * then indexes them by key and starts the collecting routine. The index shares its entries with
 * the saved record, so a level changed through either is seen by both. Prices and speeds come from
 * the configuration; only the levels come from the save.
 */
#include "economy/PassiveEarningController.h"

#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/IPassiveEarningBoost.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

namespace Brisko::Game::Logic::PassiveEarning {

namespace {

// The configured level data for a 1-based level, or nullptr when the configuration has no such level.
const InvestmentItemLevelData* LevelData(const InvestmentItem& item, int level) {
    // The lower bound is tested first, so the cast to an unsigned type never sees a negative
    // level. Level 2 reads index 1.
    if (level < 1 || static_cast<size_t>(level) > item.investmentLevels.size()) {
        return nullptr;
    }
    return &item.investmentLevels[static_cast<size_t>(level - 1)];
}

}  // namespace

// May be called again: the index is rebuilt and the running routine replaced. The settings are
// kept by pointer and must outlive their use here.
void PassiveEarningController::Initialize(const PassiveEarningSettings& settings) {
    _items.clear();
    _settings = &settings;
    _investmentsConfig = &_settings->InvestmentsConfig();
    _updateInterval = _settings->UpdateIntervalSeconds();
    _data = Storage::DataStorage::Get<PassiveEarningData>();

    // Must come before the index is built, since it may replace entries in the record; the index
    // would otherwise hold objects that are no longer saved.
    MergeWithConfiguration();
    for (const auto& entry : _data->InvestmentsView()) {
        _items[entry->key] = entry;
    }

    // Without this stop, a second Initialize would leave two routines running and pay everything
    // twice.
    Utils::RoutineRunner::StopRoutine(_collectCo);
    _collectCo = Utils::RoutineRunner::StartRoutine(CollectCo());
}

// The saved entries follow the configuration of this version: an item added since the save starts unbought,
// an item no longer configured is dropped, and every entry counts the levels configured now (a later version
// may add some), its level at most that. The rest of the player's progress stays as saved.
void PassiveEarningController::MergeWithConfiguration() {
    std::unordered_map<std::string, std::shared_ptr<InvestmentItemData>> saved;
    for (const auto& entry : _data->InvestmentsView()) {
        if (entry && !entry->key.empty()) {
            // When two saved entries have the same key, the first one is kept.
            saved.try_emplace(entry->key, entry);
        }
    }
    std::vector<std::shared_ptr<InvestmentItemData>> merged;
    bool changed = false;
    for (const auto& item : _investmentsConfig->ItemsData()) {
        if (!item) {
            continue;
        }
        std::shared_ptr<InvestmentItemData> entry;
        if (auto it = saved.find(item->Key()); it != saved.end()) {
            entry = it->second;
            // Matched entries are removed, so what remains in the map after the loop is exactly
            // what the configuration no longer offers.
            saved.erase(it);
        } else {
            entry = std::make_shared<InvestmentItemData>();
            entry->key = item->Key();
        }
        const auto levels = static_cast<int32_t>(item->investmentLevels.size());
        if (entry->currentLevel > levels) {
            Engine::Log::WarningFormat("Investment \"{0}\" was saved at level {1} of the {2} it has now",
                                       entry->key, entry->currentLevel, levels);
        }
        const int32_t level = std::clamp(entry->currentLevel, InvestmentItemData::NoneLevel, levels);
        // Has to be worked out before the two assignments below, which make the values equal.
        changed = changed || entry->levelsCount != levels || entry->currentLevel != level;
        entry->levelsCount = levels;
        entry->currentLevel = level;
        merged.push_back(std::move(entry));
    }
    for (const auto& [key, entry] : saved) {
        if (entry->currentLevel != InvestmentItemData::NoneLevel) {
            Engine::Log::WarningFormat("Investment \"{0}\" is no longer offered: its level {1} is dropped",
                                       key, entry->currentLevel);
        }
    }
    // The list comparison looks at pointers, so it notices added, dropped or reordered entries. It
    // cannot notice a corrected level, because both lists share that entry; the flag covers this
    // case.
    if (changed || merged != _data->InvestmentsView()) {
        _data->Investments() = std::move(merged);
    }
}

// The record and the configuration pointers are kept, but with the index empty the lookups by item
// find nothing until the next Initialize.
void PassiveEarningController::Dispose() {
    Utils::RoutineRunner::StopRoutine(_collectCo);
    _collectCo = {};
    _items.clear();
}

// The returned pointer is borrowed from the index and must not be kept past Dispose or another
// Initialize. A missing key is logged, so callers only need to handle nullptr.
InvestmentItemData* PassiveEarningController::Find(const InvestmentItem& item) const {
    auto it = _items.find(item.Key());
    if (it == _items.end()) {
        Engine::Log::Error("Unable to find item data by key \"" + item.Key() + "\"");
        return nullptr;
    }
    return it->second.get();
}

int PassiveEarningController::GetLevelsCount(const InvestmentItem& item) const {
    const InvestmentItemData* data = Find(item);
    return data ? data->levelsCount : 0;
}

int PassiveEarningController::GetCurrentLevel(const InvestmentItem& item) const {
    const InvestmentItemData* data = Find(item);
    return data ? data->currentLevel : InvestmentItemData::NoneLevel;
}

// The configured speed for the current level, without boosts; CollectPassiveEarning adds those
// when it pays.
float PassiveEarningController::GetEarningSpeed(const InvestmentItem& item) const {
    const InvestmentItemData* data = Find(item);
    if (!data || data->currentLevel == InvestmentItemData::NoneLevel) {
        return NoneLevelEarningSpeed;
    }
    const InvestmentItemLevelData* level = LevelData(item, data->currentLevel);
    return level ? level->tapCoinsPerSecond : NoneLevelEarningSpeed;
}

float PassiveEarningController::GetNextEraningSpeed(const InvestmentItem& item) const {
    const InvestmentItemData* data = Find(item);
    // At level 5 of 5 the next would be 6, which is above the count, so there is no next speed.
    if (!data || data->currentLevel + 1 > data->levelsCount) {
        return NoneLevelEarningSpeed;
    }
    const InvestmentItemLevelData* level = LevelData(item, data->currentLevel + 1);
    return level ? level->tapCoinsPerSecond : NoneLevelEarningSpeed;
}

bool PassiveEarningController::IsNextLevelExists(const InvestmentItem& item) const {
    const InvestmentItemData* data = Find(item);
    return data && data->currentLevel + 1 <= data->levelsCount;
}

// Not the plain opposite of IsNextLevelExists: for an item that is not indexed, both return false.
bool PassiveEarningController::AllLevelsOpened(const InvestmentItem& item) const {
    const InvestmentItemData* data = Find(item);
    return data && data->currentLevel + 1 > data->levelsCount;
}

// A saved levelsCount above what the configuration now has offers no next level rather than reading past
// the configured list.
bool PassiveEarningController::TryGetNextLevelPrice(const InvestmentItem& item,
                                                    Currencies::Price& price) const {
    // Set before any early return, so the caller's price is defined even when the result is false.
    // GetNextLevelPrice depends on this, as it ignores the result.
    price = _noneLevelPrice;
    const InvestmentItemData* data = Find(item);
    if (!data || data->currentLevel + 1 > data->levelsCount) {
        return false;
    }
    const InvestmentItemLevelData* level = LevelData(item, data->currentLevel + 1);
    if (!level) {
        return false;
    }
    price = level->price;
    return true;
}

Currencies::Price PassiveEarningController::GetNextLevelPrice(const InvestmentItem& item) const {
    Currencies::Price price;
    TryGetNextLevelPrice(item, price);
    return price;
}

bool PassiveEarningController::CanBuyNextLevel(const InvestmentItem& item) const {
    Currencies::Price price;
    return TryGetNextLevelPrice(item, price) && Currencies::Wallet::CanWithdraw(price);
}

bool PassiveEarningController::Buy(const InvestmentItem& item) {
    InvestmentItemData* data = Find(item);
    if (!data) {
        return false;
    }
    Currencies::Price price;
    if (!TryGetNextLevelPrice(item, price)) {
        return false;
    }
    Storage::DataStorage::Action action;
    if (Currencies::Wallet::TryWithdraw(price)) {
        data->currentLevel = data->currentLevel + 1;
    }
    Storage::DataStorage::Update(_data);
    return true;
}

// Reads the record rather than the index, so it still answers after Dispose; before the record is
// loaded the answer is false.
bool PassiveEarningController::IsAnyInvstmentBought() const {
    if (!_data) {
        return false;
    }
    for (const auto& entry : _data->InvestmentsView()) {
        if (entry->currentLevel != InvestmentItemData::NoneLevel) {
            return true;
        }
    }
    return false;
}

Engine::Decimal PassiveEarningController::GetTotalEarningSpeed() const {
    Engine::Decimal total;
    if (_investmentsConfig != nullptr) {
        for (const auto& item : _investmentsConfig->ItemsData()) {
            // Checked here first so that an item missing from the index is passed over without the
            // error Find would log.
            if (item && _items.contains(item->Key())) {
                total = total + Engine::Decimal::FromFloat(GetEarningSpeed(*item));
            }
        }
    }
    return total;
}

void PassiveEarningController::setInvestmentBack() {
    // Lets the reset work before Initialize has loaded the record.
    if (!_data) {
        _data = Storage::DataStorage::Get<PassiveEarningData>();
    }
    for (const auto& entry : _data->Investments()) {
        // The entries are shared with the index, so an item's speed drops to the unbought value at
        // once and the next collection skips it.
        entry->currentLevel = InvestmentItemData::NoneLevel;
    }
}

const InvestmentsConfig& PassiveEarningController::Investments() const {
    // An empty configuration that lives for the whole program, so a reference can be returned even
    // before Initialize.
    static const InvestmentsConfig none;
    return _investmentsConfig != nullptr ? *_investmentsConfig : none;
}

// Pays for t seconds, one wallet entry per investment: a speed of 0.5 over 2 seconds gives a base
// of 1 before boosts.
void PassiveEarningController::CollectPassiveEarning(float t) {
    if (!_investmentsConfig) {
        return;
    }
    for (const auto& item : _investmentsConfig->ItemsData()) {
        if (!item) {
            continue;
        }
        const InvestmentItemData* data = Find(*item);
        if (!data || data->currentLevel == InvestmentItemData::NoneLevel) {
            continue;
        }
        const InvestmentItemLevelData* level = LevelData(*item, data->currentLevel);
        if (!level) {
            Engine::Log::Error("Error: Item level is greater then maximum level number");
            continue;
        }
        // Multiplied in single precision, then taken with 7 significant digits: 0.1 a second pays exactly
        // 0.1.
        const Engine::Decimal base = Engine::Decimal::FromFloat(level->tapCoinsPerSecond * t);
        Engine::Decimal amount = base;
        for (const Boosts::IPassiveEarningBoost* boost :
             Boosts::BoostsController::Instance().GetActiveBoosts<Boosts::IPassiveEarningBoost>()) {
            // Every boost is worked out from the base, not from the running amount, so boosts add
            // up rather than multiply and their order does not matter. With a base of 2, boosts
            // worth 1 and 4 give 7.
            amount = amount + boost->GetBoostValue(base);
        }
        Currencies::Wallet::AddTapCoins(amount);
    }
}

// Has no end of its own and runs until StopRoutine is called. Payment comes before the wait, and
// each round pays for the configured interval, not for the time measured.
Engine::Routine<> PassiveEarningController::CollectCo() {
    while (true) {
        CollectPassiveEarning(_updateInterval);
        co_await Engine::WaitForSeconds{static_cast<double>(_updateInterval)};
    }
}

}  // namespace Brisko::Game::Logic::PassiveEarning
