#pragma once
// The investments in configured order; keys are unique after loading.

#include "core/ScriptableKeyConfigSerializable.h"
#include "economy/InvestmentItem.h"

namespace Brisko::Game::Logic::PassiveEarning {

class InvestmentsConfig : public Storage::ScriptableKeyConfigSerializable<InvestmentItem> {
public:
    using ScriptableKeyConfigSerializable::ScriptableKeyConfigSerializable;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
