/*
 * Checks that FastestPayback returns the index of the offer that earns back its price soonest, or
 * -1 when no offer adds any earning.
 */
#include "economy/BestValue.h"

#include <gtest/gtest.h>

using Brisko::Game::Logic::PassiveEarning::FastestPayback;
using Brisko::Game::Logic::PassiveEarning::PaybackOffer;
using Engine::Decimal;

namespace {

// Parsing from text keeps every digit; a double literal could not hold the 28 decimals used below.
Decimal D(const char* text) {
    return Decimal::Parse(text);
}

}  // namespace

// Payback time = price / added earning per second, compared without rounding a quotient.
TEST(BestValue, FastestPaybackTable) {
    struct Case {
        const char* what;
        // Each offer is a price followed by the earning per second it adds.
        std::vector<PaybackOffer> offers;
        int best;
    };
    // For example, 150 / 2 = 75 s beats 100 / 1 = 100 s, and 3 / 0.1 = 30 s beats 10 / 0.3, about
    // 33.3 s. Zero or negative earning disqualifies an offer however cheap it is.
    const Case cases[] = {
        {"no offers", {}, -1},
        {"the quicker payback wins", {{D("100"), D("1")}, {D("150"), D("2")}}, 1},
        {"a tie goes to the earlier", {{D("100"), D("1")}, {D("200"), D("2")}}, 0},
        {"nothing added is never best", {{D("50"), D("0")}, {D("100"), D("1")}}, 1},
        {"nothing adds anything", {{D("50"), D("0")}, {D("10"), D("-1")}}, -1},
        {"free pays back at once", {{D("1"), D("100")}, {D("0"), D("0.1")}}, 1},
        {"fractions of coins per second", {{D("10"), D("0.3")}, {D("3"), D("0.1")}}, 1},
        // 1 / 3 and 0.333...3 / 1 round to the same quotient; exactly, the second is shorter.
        {"exact beyond the quotient's digits",
         {{D("1"), D("3")}, {D("0.3333333333333333333333333333"), D("1")}},
         1},
        {"large prices",
         {{D("1000000000000000000"), D("12345.6")}, {D("999999999999999999"), D("12345.6")}},
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FastestPayback(c.offers), c.best) << c.what;
    }
}
