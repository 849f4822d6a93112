/*
 * BestValueInvestment turns each investment's next level into an offer of price and added speed,
 * FastestPayback picks an index, and that index leads back to the investment.
 */
#include "economy/BestValue.h"

#include "core/Currency.h"
#include "core/Price.h"
#include "economy/PassiveEarningController.h"

namespace Brisko::Game::Logic::PassiveEarning {

int FastestPayback(const std::vector<PaybackOffer>& offers) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
        const PaybackOffer& offer = offers[static_cast<size_t>(i)];
        // Dropping offers without a positive gain also keeps the cross-multiplication below valid,
        // since a negative factor would turn the comparison round.
        if (!(offer.addedPerSecond > Engine::Decimal()) || offer.price < Engine::Decimal()) {
            continue;
        }
        // a.price / a.added < b.price / b.added, cross-multiplied so no quotient is rounded.
        if (best < 0) {
            best = i;
            continue;
        }
        const PaybackOffer& current = offers[static_cast<size_t>(best)];
        // Price 100 adding 4 against a current best of 60 adding 2: 100 * 2 = 200 is less than 60
        // * 4 = 240, so 25 seconds beats 30. The strict comparison keeps the earlier offer on a
        // tie.
        if (offer.price * current.addedPerSecond < current.price * offer.addedPerSecond) {
            best = i;
        }
    }
    return best;
}

const InvestmentItem* BestValueInvestment() {
    const PassiveEarningController& passive = PassiveEarningController::Instance();
    std::vector<PaybackOffer> offers;
    std::vector<const InvestmentItem*> items;
    for (const auto& item : passive.Investments().ItemsData()) {
        Currencies::Price price;
        if (!item || !passive.TryGetNextLevelPrice(*item, price) ||
            price.Currency() != Currencies::Currency::TapCoin) {
            continue;
        }
        const Engine::Decimal added = Engine::Decimal::FromFloat(passive.GetNextEraningSpeed(*item)) -
                                      Engine::Decimal::FromFloat(passive.GetEarningSpeed(*item));
        offers.push_back({price.Amount(), added});
        // Grows in step with offers, so one index fits both lists although skipped investments
        // leave gaps.
        items.push_back(item.get());
    }
    const int best = FastestPayback(offers);
    return best < 0 ? nullptr : items[static_cast<size_t>(best)];
}

}  // namespace Brisko::Game::Logic::PassiveEarning
