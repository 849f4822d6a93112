#pragma once
// Investments: one saved level per configured item, bought level by level, each paying its income into
// the wallet every update interval (plus the active passive-earning boosts) while the game runs.

#include "core/PlainSingleton.h"
#include "core/Price.h"
#include "economy/InvestmentItem.h"
#include "economy/InvestmentsConfig.h"
#include "economy/PassiveEarningData.h"
#include "economy/PassiveEarningSettings.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Brisko::Game::Logic::PassiveEarning {

class PassiveEarningController : public Utils::PlainSingleton<PassiveEarningController> {
public:
    static constexpr int FirstLevel = 1;
    static constexpr float NoneLevelEarningSpeed = 0.0f;

    PassiveEarningController() = default;

    // The settings must outlive this controller's use.
    void Initialize(const PassiveEarningSettings& settings);
    // Stops the collection and clears the key map.
    void Dispose();

    int GetLevelsCount(const InvestmentItem& item) const;
    int GetCurrentLevel(const InvestmentItem& item) const;
    float GetEarningSpeed(const InvestmentItem& item) const;
    float GetNextEraningSpeed(const InvestmentItem& item) const;
    bool IsNextLevelExists(const InvestmentItem& item) const;
    bool AllLevelsOpened(const InvestmentItem& item) const;
    bool TryGetNextLevelPrice(const InvestmentItem& item, Currencies::Price& price) const;
    Currencies::Price GetNextLevelPrice(const InvestmentItem& item) const;
    bool CanBuyNextLevel(const InvestmentItem& item) const;
    // True when a purchase was attempted (whether or not the price could be paid); the record is saved at
    // once.
    bool Buy(const InvestmentItem& item);
    bool IsAnyInvstmentBought() const;
    // What the owned levels pay per second, before boosts.
    Engine::Decimal GetTotalEarningSpeed() const;
    // Every item back to NoneLevel (the new-round reset).
    void setInvestmentBack();

    // The configured investments (none before Initialize).
    const InvestmentsConfig& Investments() const;

    // An empty price (tap coins, no amount text): reading its amount logs the price error and gives 0.
    const Currencies::Price& NoneLevelPrice() const { return _noneLevelPrice; }

    // One collection round for t seconds of income.
    void CollectPassiveEarning(float t);

private:
    void MergeWithConfiguration();
    InvestmentItemData* Find(const InvestmentItem& item) const;
    Engine::Routine<> CollectCo();

    const PassiveEarningSettings* _settings = nullptr;
    const InvestmentsConfig* _investmentsConfig = nullptr;
    std::shared_ptr<PassiveEarningData> _data;
    Engine::RoutineHandle _collectCo;
    float _updateInterval = 1.0f;
    std::unordered_map<std::string, std::shared_ptr<InvestmentItemData>> _items;
    Currencies::Price _noneLevelPrice;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
