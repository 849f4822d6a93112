#include "engine/base/Decimal.h"

#include "engine/base/Culture.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Decimal;

namespace {

Decimal D(const char* text) {
    auto value = Decimal::TryParse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

}  // namespace

TEST(Decimal, GameExamples) {
    const Decimal third = Decimal(20) / Decimal(60);
    EXPECT_EQ(third.ToString(), "0.3333333333333333333333333333");
    EXPECT_EQ((Decimal(100) + Decimal(900) * third).ToString(), "399.99999999999999999999999997");
    EXPECT_EQ((Decimal(1) / Decimal(3) * Decimal(3)).ToString(), "0.9999999999999999999999999999");
    EXPECT_EQ((Decimal(2) / Decimal(3)).ToString(), "0.6666666666666666666666666667");
    EXPECT_EQ(D("1.50").ToString(), "1.50");
    EXPECT_EQ((D("1.5") + D("1.50")).ToString(), "3.00");
    EXPECT_EQ((D("1.50") * Decimal(2)).ToString(), "3.00");
    EXPECT_EQ((Decimal(10) / Decimal(4)).ToString(), "2.5");
    EXPECT_EQ((Decimal(1) / Decimal(8)).ToString(), "0.125");
}
