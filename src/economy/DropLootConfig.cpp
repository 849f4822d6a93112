/*
 * Checks the loot settings and reports what does not fit, without changing any value.
 */
#include "economy/DropLootConfig.h"

#include <fmt/format.h>

namespace Brisko::Game::Logic::DropLoot {

namespace {

// A boost left out (nullptr) passes.
void ExpectKind(const Boosts::BoostItemConfig* boost, Boosts::BoostType kind, const Engine::JsonScope& at) {
    if (boost != nullptr && boost->BoostType() != kind) {
        at.Error(fmt::format("is a {0} boost; expected {1}", Boosts::BoostTypeName(boost->BoostType()),
                             Boosts::BoostTypeName(kind)));
    }
}

}  // namespace

void DropLootConfig::CheckJson(DropLootConfig& loot, const Engine::JsonScope& at) {
    // DropLootController divides by this sum to get the chances: weights 6, 3 and 1 give 0.6, 0.3
    // and 0.1.
    if (loot._gemsLootProbWeight + loot._investmentsX30LootProbWeight + loot._investemtnsX600ProbWeight <=
        0) {
        at.Error("the loot needs at least one positive weight");
    }
    if (loot._maxPackageSeconds < loot._minPackageSeconds) {
        at.Error("maxPackageSeconds",
                 fmt::format("must be at least minPackageSeconds ({0})", loot._minPackageSeconds));
    }
    // These two have a fixed kind; the over-limit boost may be of any kind and is not checked.
    ExpectKind(loot._x600Boost.get(), Boosts::BoostType::InvestmentsX600, at.Member("x600Boost"));
    ExpectKind(loot._x30Boost.get(), Boosts::BoostType::InvestmentsX30, at.Member("x30Boost"));
}

}  // namespace Brisko::Game::Logic::DropLoot
