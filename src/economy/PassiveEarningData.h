#pragma once
// The level of every investment.

#include "core/Data.h"
#include "economy/InvestmentItemData.h"

#include <memory>
#include <vector>

namespace Brisko::Game::Logic::PassiveEarning {

class PassiveEarningData : public Storage::Record<PassiveEarningData> {
public:
    static constexpr const char* StoreKey = "PassiveEarningData";

    // Reading the list marks the record dirty (callers change the entries in place). Entries are shared so
    // the controller's key map holds the same objects.
    std::vector<std::shared_ptr<InvestmentItemData>>& Investments();
    const std::vector<std::shared_ptr<InvestmentItemData>>& InvestmentsView() const { return _investments; }

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("_investments", &PassiveEarningData::_investments));
    }

private:
    std::vector<std::shared_ptr<InvestmentItemData>> _investments;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
