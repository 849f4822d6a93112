#pragma once
// The level of every investment.

#include "core/Data.h"
#include "economy/InvestmentItemData.h"

#include <memory>
#include <vector>

namespace Brisko::Game::Logic::PassiveEarning {

class PassiveEarningData : public Storage::Data {
public:
    static constexpr const char* StoreKey = "PassiveEarningData";

    // Reading the list marks the record dirty (callers change the entries in place). Entries are shared so
    // the controller's key map holds the same objects.
    std::vector<std::shared_ptr<InvestmentItemData>>& Investments();
    const std::vector<std::shared_ptr<InvestmentItemData>>& InvestmentsView() const { return _investments; }

    std::string_view TypeName() const override { return StoreKey; }
    void WriteJson(Storage::Json& json) const override;
    void ReadJson(const Storage::Json& json) override;

private:
    std::vector<std::shared_ptr<InvestmentItemData>> _investments;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
