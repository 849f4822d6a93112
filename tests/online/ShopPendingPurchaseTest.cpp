/*
 * Checks what becomes of a stored purchase record, first as plain text and then through a running
 * shop. The parameterised test hands texts straight to FromText and needs no server. The fixture
 * tests put a record in the store, flush it and restart the game, because the shop picks records
 * up at its start. They then look for the outcome in the log, the active boosts and the stored
 * keys.
 */
#include "online/PendingPurchase.h"
#include "online/ShopTestBench.h"

#include <gtest/gtest.h>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Shop::PendingPurchase;

// Has the accepted shape, 64 hex digits, so a case built on it passes or fails because of another
// field.
const std::string Hash(64, 'a');

struct TextCase {
    const char* name;
    std::string text;
    bool readable;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class PendingPurchaseTextTest : public ::testing::TestWithParam<TextCase> {};

// What a stored record may hold after a crash, an old version or tampering: only a complete record is used.
TEST_P(PendingPurchaseTextTest, OnlyCompleteRecordsAreRead) {
    std::optional<PendingPurchase> read = PendingPurchase::FromText(GetParam().text);
    EXPECT_EQ(read.has_value(), GetParam().readable);
    if (read) {
        // Compares two written forms, not the input, so the case text may differ from ToText in
        // spacing or key order.
        EXPECT_EQ(PendingPurchase::FromText(read->ToText())->ToText(), read->ToText());
    }
}

// The nonce matters by stage: "confirmed" is read without one, while "sharing" is refused when it
// is missing or -1. The last argument makes the case name part of the test name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, PendingPurchaseTextTest,
    ::testing::Values(
        TextCase{"Broadcast", R"({"hash":")" + Hash + R"(","item":"tap_x2","stage":"broadcast"})", true},
        TextCase{"Confirmed", R"({"hash":")" + Hash + R"(","item":"pet","stage":"confirmed"})", true},
        TextCase{"Sharing", R"({"hash":")" + Hash + R"(","item":"pet","stage":"sharing","shareNonce":3})",
                 true},
        TextCase{"SharingWithoutNonce", R"({"hash":")" + Hash + R"(","item":"pet","stage":"sharing"})",
                 false},
        TextCase{"SharingNegativeNonce",
                 R"({"hash":")" + Hash + R"(","item":"pet","stage":"sharing","shareNonce":-1})", false},
        TextCase{"NotJson", "tap_x2;" + Hash, false}, TextCase{"Empty", "", false},
        TextCase{"NoHash", R"({"item":"tap_x2","stage":"broadcast"})", false},
        TextCase{"ShortHash", R"({"hash":"abc","item":"tap_x2","stage":"broadcast"})", false},
        TextCase{"HashNotHex",
                 R"({"hash":")" + std::string(64, 'z') + R"(","item":"tap_x2","stage":"broadcast"})", false},
        TextCase{"UnknownStage", R"({"hash":")" + Hash + R"(","item":"tap_x2","stage":"applied"})", false},
        TextCase{"EmptyItem", R"({"hash":")" + Hash + R"(","item":"","stage":"broadcast"})", false},
        TextCase{"ItemNotText", R"({"hash":")" + Hash + R"(","item":5,"stage":"broadcast"})", false}),
    [](const auto& param) { return std::string(param.param.name); });

using ShopPendingStartTest = ShopTestBench;

// A record the shop cannot use is logged at the start; the shop keeps working and the next purchase goes on.
TEST_F(ShopPendingStartTest, UnusableRecordIsLoggedAndTheShopKeepsWorking) {
    struct Stored {
        std::string text;
        std::string error;
    };
    // The first text fails at parsing. The second is a well-formed record, but no item has the key
    // "gone", so it fails only at the item lookup and logs another message.
    const Stored cases[] = {
        {"not a record", "Unable to read the pending purchase shopPendingPurchase: not a record"},
        {PendingPurchase{Hash, "gone", PendingPurchase::Stage::Broadcast}.ToText(),
         "Unable to resume the purchase of gone: the item is no longer in the shop"},
    };
    for (const Stored& stored : cases) {
        SCOPED_TRACE(stored.text);
        Store().SetString(PendingPurchase::PrefKey, stored.text);
        // RestartGame() ends the run without saving, so an unflushed record could be missing at
        // the next start.
        Store().Flush();
        RestartGame();
        EXPECT_TRUE(log.Contains(LogLevel::Error, stored.error));
        EXPECT_FALSE(Shop().IsPurchaseRunning());
    }
    Mint(playerAddress, Zvq, "200");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && !Shop().IsPurchaseRunning(); }));
    EXPECT_FALSE(HasPending());
}

// A record an older version kept under the single key is resumed, and goes once its purchase is over.
TEST_F(ShopPendingStartTest, TheOlderSingleRecordIsResumed) {
    Mint(playerAddress, Zvq, "200");
    // Keeps the payment unconfirmed, so the purchase cannot finish and its record stays in the
    // store to be moved.
    server->Admin().SetForcedPendingForever();
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return HasPending(); }));
    const std::string text = *Store().GetString(PendingPurchase::KeyOf("tap_x2"));
    Store().DeleteKey(PendingPurchase::KeyOf("tap_x2"));
    Store().SetString(PendingPurchase::PrefKey, text);
    Store().Flush();
    // Lifted before the restart, or the resumed purchase would stay pending and StepUntil would
    // fail.
    server->Admin().SetForcedPending(0);
    RestartGame();
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && !Shop().IsPurchaseRunning(); }));
    // HasPending() looks only under the item's own key, so the single key needs a separate check.
    EXPECT_FALSE(Store().HasKey(PendingPurchase::PrefKey));
    EXPECT_FALSE(HasPending());
}

}  // namespace
}  // namespace Brisko::Testing
