/*
 * The record is marked dirty before the list is handed out, since later edits through the
 * reference give no signal.
 */
#include "economy/PassiveEarningData.h"

namespace Brisko::Game::Logic::PassiveEarning {

std::vector<std::shared_ptr<InvestmentItemData>>& PassiveEarningData::Investments() {
    MarkDirty();
    return _investments;
}

}  // namespace Brisko::Game::Logic::PassiveEarning
