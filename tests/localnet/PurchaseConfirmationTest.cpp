// "525" confirms a purchase only when the transaction paid the shop at least an item's price less the fee,
// in the token the shop sells that item in (prices from the game's own shop configuration), and only once
// per hash; with the shop account's key the server then pays the owner's share of that price, once.

#include "LocalnetFixture.h"

#include "content/ConfigReader.h"
#include "engine/base/Log.h"
#include "localnet/ShopDesk.h"

#include <algorithm>
#include <future>

namespace Brisko::Localnet::Testing {
namespace {

constexpr const char* Zvq = "ZVQ-2U7V";
constexpr const char* Ruxo = "RUXO-3EX7";
constexpr const char* Zrv = "ZRV";
// Smallest units in one whole token: eight decimals for ZVQ, three for RUXO, six for ZRV.
// Transfers and balances are counted in these units, so 366 ZVQ are 36'600'000'000.
constexpr std::int64_t ZvqUnit = 100'000'000;
constexpr std::int64_t RuxoUnit = 1'000;
constexpr std::int64_t ZrvUnit = 1'000'000;
// Fees are in whole tokens, like the prices, and must be multiplied by the unit before they meet
// an amount.
constexpr std::int64_t ZvqFee = 34;
constexpr std::int64_t RuxoFee = 24;

// The game's own prices, whole tokens: the cheapest and dearest ZVQ items and the pet.
struct Prices {
    std::int64_t cheapest = 0;
    std::int64_t dearest = 0;
    std::int64_t pet = 0;
};

// Takes the item titled "Pet" as the one sold in RUXO and every other item as sold in ZVQ. A price
// that is not found stays 0, which the checks in SetUp report.
Prices GamePrices() {
    Prices prices;
    std::vector<std::int64_t> zvq;
    const auto config = Content::ConfigReader::Load().config;
    for (const auto& item : config->ShopConfig().ItemsData()) {
        const std::int64_t price = item->Price().Amount().ToInt64();
        if (item->Title() == "Pet") {
            prices.pet = price;
        } else {
            zvq.push_back(price);
        }
    }
    // On an empty range min_element returns the end iterator, which must not be dereferenced.
    if (!zvq.empty()) {
        prices.cheapest = *std::min_element(zvq.begin(), zvq.end());
        prices.dearest = *std::max_element(zvq.begin(), zvq.end());
    }
    return prices;
}

// A libsodium Ed25519 secret key is 64 bytes, the 32-byte seed followed by the public key. The
// server's setting takes the seed alone, as 64 hexadecimal characters.
std::string SeedHex(const TestKey& key) {
    return ChainReply::Hex(Bytes(key.secretKey.begin(), key.secretKey.begin() + 32));
}

// A server that holds the shop's key and knows its owner, with a player rich enough for all
// purchases. The keys are members, so they exist before SetUp starts the server and Tune reads
// them.
class PurchaseConfirmation : public LocalnetTest {
protected:
    void SetUp() override {
        LocalnetTest::SetUp();
        for (auto [token, amount] : {std::pair{Zvq, "100000"}, {Ruxo, "100000"}, {Zrv, "100000"}}) {
            ASSERT_TRUE(_server->Admin().Mint(_player.address, token, amount).ok);
        }
        _prices = GamePrices();
        // Keeps price less two fees, the base of the owner's share, above zero.
        ASSERT_GT(_prices.cheapest, 2 * ZvqFee);
        ASSERT_GT(_prices.pet, 2 * RuxoFee);
    }

    void Tune(LocalnetOptions& options) override {
        options.shopOwnerAddress = _owner.address;
        options.shopKeyHex = SeedHex(_shop);
    }

    // The answer is in the body, "success", "fail" or "pending"; Game requires HTTP 200 for each
    // of them.
    std::string Confirm(const std::string& hash) {
        return Game("pms_AH.php", {{"hash", hash}, {"get", "525"}});
    }

    // Pays and returns the hash of the applied transaction.
    std::string Pay(const std::vector<Contract>& contracts, const std::string& feeToken) {
        std::string hash;
        Json reply = Envelope(TransferAll(_player, contracts, feeToken, _nonce, &hash));
        EXPECT_EQ(reply["code"], "successful") << reply.dump();
        // The nonce numbers the player's transactions from 0, so every payment must go through
        // here to keep the count in step with the chain.
        ++_nonce;
        return hash;
    }

    // The owner's balance in smallest units; it reads 0 while nothing has been received.
    std::int64_t Owner(const std::string& token) { return *_server->Admin().Balance(_owner.address, token); }

    TestKey _player;
    TestKey _owner;
    TestKey _friend;
    Prices _prices;
    // Next nonce of the player. It stays valid over StartServer(), which keeps the data folder and
    // so the chain.
    std::int64_t _nonce = 0;
};

// All cases run on one server and the owner's balance grows from case to case, so each compares
// differences. With a price of 400 ZVQ the share would be (400 - 68) / 2 - 34 = 132; an odd price
// is halved in whole tokens, so 401 gives 132 too.
TEST_F(PurchaseConfirmation, OnlyAPaymentOfAPriceInItsTokenToTheShopConfirmsAndPaysTheOwnerOnce) {
    const std::string shop = _shop.address;
    // The owner's share of a price, sent as the game computes it: half of the price less two fees, less a
    // fee.
    auto share = [](std::int64_t price, std::int64_t fee) { return (price - 2 * fee) / 2 - fee; };
    // The last two members are the change of the owner's balance that the confirmation must cause,
    // in smallest units.
    struct Case {
        const char* what;
        std::vector<Contract> contracts;
        const char* feeToken;
        std::string reply;
        std::int64_t ownerZvq;
        std::int64_t ownerRuxo;
    };
    const std::int64_t cheapest = (_prices.cheapest - ZvqFee) * ZvqUnit;
    // What counts is the sum paid to the shop in the item's own token. The two halves add up to
    // the exact price even when it is odd, because the second is the rest and not another
    // division. A payment to a friend in the same transaction adds nothing. The last case pays 500
    // ZVQ above the dearest price, and the share follows that price, not the amount paid.
    const Case cases[] = {
        {"the cheapest item's price less the fee",
         {{shop, cheapest, Zvq}},
         Zvq,
         "success",
         share(_prices.cheapest, ZvqFee) * ZvqUnit,
         0},
        {"one unit less", {{shop, cheapest - 1, Zvq}}, Zvq, "fail", 0, 0},
        {"one unit", {{shop, 1, Zvq}}, Zvq, "fail", 0, 0},
        {"a unit to the shop, the price to a friend",
         {{shop, 1, Zvq}, {_friend.address, cheapest, Zvq}},
         Zvq,
         "fail",
         0,
         0},
        {"the price to a friend", {{_friend.address, cheapest, Zvq}}, Zvq, "fail", 0, 0},
        {"the price in two transfers to the shop",
         {{shop, cheapest / 2, Zvq}, {shop, cheapest - cheapest / 2, Zvq}},
         Zvq,
         "success",
         share(_prices.cheapest, ZvqFee) * ZvqUnit,
         0},
        {"the amount in the chain's own token",
         {{shop, (_prices.cheapest - ZvqFee) * ZrvUnit, Zrv}},
         Zrv,
         "fail",
         0,
         0},
        {"a millionth of the chain's token", {{shop, 1, Zrv}}, Zrv, "fail", 0, 0},
        {"the pet in RUXO",
         {{shop, (_prices.pet - RuxoFee) * RuxoUnit, Ruxo}},
         Ruxo,
         "success",
         0,
         share(_prices.pet, RuxoFee) * RuxoUnit},
        {"one RUXO unit short of the pet",
         {{shop, (_prices.pet - RuxoFee) * RuxoUnit - 1, Ruxo}},
         Ruxo,
         "fail",
         0,
         0},
        {"more than the dearest item: its share",
         {{shop, (_prices.dearest + 500) * ZvqUnit, Zvq}},
         Zvq,
         "success",
         share(_prices.dearest, ZvqFee) * ZvqUnit,
         0},
    };
    std::vector<std::string> confirmed;
    for (const Case& c : cases) {
        // Read before the payment and compared right after Confirm returns: the share must be
        // applied by the time the client has its answer.
        const std::int64_t zvqBefore = Owner(Zvq);
        const std::int64_t ruxoBefore = Owner(Ruxo);
        const std::string hash = Pay(c.contracts, c.feeToken);
        EXPECT_EQ(Confirm(hash), c.reply) << c.what;
        EXPECT_EQ(Owner(Zvq) - zvqBefore, c.ownerZvq) << c.what;
        EXPECT_EQ(Owner(Ruxo) - ruxoBefore, c.ownerRuxo) << c.what;
        if (c.reply == "success") {
            confirmed.push_back(hash);
        }
    }
    // A hash buys one item: asked again it fails and pays the owner nothing more.
    const std::int64_t zvq = Owner(Zvq);
    const std::int64_t ruxo = Owner(Ruxo);
    for (const std::string& hash : confirmed) {
        EXPECT_EQ(Confirm(hash), "fail") << hash;
    }
    EXPECT_EQ(Owner(Zvq), zvq);
    EXPECT_EQ(Owner(Ruxo), ruxo);

    // The shares are transactions of the shop account like any other, with the game's message.
    std::vector<std::string> messages;
    // The list also holds the player's payments, so the sender picks out the shares.
    for (const TransactionRecord& record : _server->Admin().Transactions()) {
        if (record.tx.sender == shop) {
            EXPECT_EQ(record.status, Ledger::Applied) << record.reason;
            messages.push_back(record.tx.message);
        }
    }
    // One share for each success, and none from asking again.
    ASSERT_EQ(messages.size(), confirmed.size());
    // Records are in the order they were applied, so the first share belongs to the first case,
    // the cheapest item.
    EXPECT_EQ(messages.front(),
              "Corvalo Brisko Shop income: " + std::to_string(share(_prices.cheapest, ZvqFee)) + " ZVQ-2U7V");
}

// Checking that a hash is unused and marking it used must be one step for the server; otherwise
// two requests could both pass the check and pay the owner twice.
TEST_F(PurchaseConfirmation, AHashAskedForAtOnceFromManyClientsSucceedsOnce) {
    const std::string hash = Pay({{_shop.address, (_prices.cheapest - ZvqFee) * ZvqUnit, Zvq}}, Zvq);
    std::vector<std::future<std::string>> asks;
    for (int i = 0; i < 8; ++i) {
        // Without launch::async the library may put off each call until get(), and the requests
        // would run one after another. The captured references stay valid because every future is
        // waited for below.
        asks.push_back(std::async(std::launch::async, [&] { return Confirm(hash); }));
    }
    int successes = 0;
    for (auto& ask : asks) {
        successes += ask.get() == "success" ? 1 : 0;
    }
    EXPECT_EQ(successes, 1);
    // The owner started with nothing, so the whole balance must be a single share.
    EXPECT_EQ(Owner(Zvq), ((_prices.cheapest - 2 * ZvqFee) / 2 - ZvqFee) * ZvqUnit);
}

// A pending answer must not use up the hash: the same one succeeds once the forced state ends.
TEST_F(PurchaseConfirmation, ForcedPendingCanLastUntilItIsEnded) {
    const std::string hash = Pay({{_shop.address, (_prices.cheapest - ZvqFee) * ZvqUnit, Zvq}}, Zvq);
    ASSERT_TRUE(_server->Admin().SetForcedPendingForever().ok);
    // Twenty asks in a row tell the endless setting from a small counter that runs down.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Confirm(hash), "pending") << i;
    }
    EXPECT_EQ(Owner(Zvq), 0);
    ASSERT_TRUE(_server->Admin().SetForcedPending(0).ok);
    EXPECT_EQ(Confirm(hash), "success");
}

// Buyer sells one thing at one price in ZVQ, to its own receiving address, and from 399 ZVQ on its owner gets
// half of the price less two fees, sent whole (half a token included) from the shop account.
class BuyerConfirmation : public PurchaseConfirmation {
protected:
    // Buyer's payments reach its own address: the shop account pays the share and its fee from what it has.
    void SetUp() override {
        PurchaseConfirmation::SetUp();
        // Each share costs the shop its amount and a 34 ZVQ fee: 166 + 34 and 166.5 + 34 make
        // 400.5 of these 1000 ZVQ.
        ASSERT_TRUE(_server->Admin().Mint(_shop.address, Zvq, "1000").ok);
    }

    // Replaces the parent's settings without calling them. The shop's own owner stays unset, so
    // what the owner receives in these tests comes from Buyer's rule.
    void Tune(LocalnetOptions& options) override {
        options.shopKeyHex = SeedHex(_shop);
        options.buyerAddress = _buyer.address;
        options.buyerPrice = _buyerPrice;
        options.buyerOwnerAddress = _owner.address;
    }

    TestKey _buyer;
    // Read by Tune when a server starts, so a new value needs StartServer() to take effect.
    std::int64_t _buyerPrice = 400;
};

TEST_F(BuyerConfirmation, BuyersPriceConfirmsAndItsShareFollowsBuyersRule) {
    // Despite its name, `paidZvqUnits` counts the smallest units of `token`, which is RUXO in the
    // last case.
    struct Case {
        std::int64_t price;
        std::int64_t paidZvqUnits;
        const char* token;
        std::string reply;
        std::vector<std::string> shareMessages;
        std::int64_t ownerUnits;
    };
    // The payment due is the price less 34: 366 for 400. The share is (400 - 68) / 2 = 166, with
    // no further fee taken off, and 401 gives 333 / 2 = 166.5, which is 16'650'000'000 units. 398
    // lies below the limit of 399, so it confirms without a share.
    const Case cases[] = {
        {400, 366 * ZvqUnit, Zvq, "success", {"Corvalo Match Shop: 166 ZVQ-2U7V"}, 166 * ZvqUnit},
        {401, 367 * ZvqUnit, Zvq, "success", {"Corvalo Match Shop: 166.5 ZVQ-2U7V"}, 16'650'000'000},
        {398, 364 * ZvqUnit, Zvq, "success", {}, 0},
        {400, 366 * ZvqUnit - 1, Zvq, "fail", {}, 0},
        {400, 366 * RuxoUnit, Ruxo, "fail", {}, 0},
    };
    for (const Case& c : cases) {
        _buyerPrice = c.price;
        // The new server has the case's price but the old chain, so balances and records carry
        // over and are compared with their state before the payment.
        StartServer();
        const std::int64_t before = Owner(Zvq);
        const size_t shares = _server->Admin().Transactions().size();
        const std::string hash = Pay({{_buyer.address, c.paidZvqUnits, c.token}}, c.token);
        EXPECT_EQ(Confirm(hash), c.reply) << c.price << " " << c.paidZvqUnits;
        EXPECT_EQ(Owner(Zvq) - before, c.ownerUnits) << c.price;
        std::vector<std::string> messages;
        const auto records = _server->Admin().Transactions();
        // The record at index `shares` is the player's payment, so the loop starts one later. With
        // 5 records before, the payment is number 5 and a share number 6.
        for (size_t i = shares + 1; i < records.size(); ++i) {
            messages.push_back(records[i].tx.message);
        }
        EXPECT_EQ(messages, c.shareMessages) << c.price;
    }
}

// Without the shop's key the server confirms purchases and pays no share (the game may pay it itself).
TEST(PurchaseWithoutShopKey, ConfirmsAndPaysNoShare) {
    TempDir dir;
    TestKey shop;
    LocalnetOptions options;
    options.gamePort = options.apiPort = options.nodePort = 0;
    options.dataDir = dir.Path();
    options.shopAddress = shop.address;
    LocalnetServer server(options);
    ASSERT_TRUE(server.Start());
    TestKey player;
    ASSERT_TRUE(server.Admin().Mint(player.address, Zvq, "1000").ok);
    // Submits straight to the running server's chain, without the node's HTTP listener; the
    // purchase request below finds the transaction there.
    ChainNode node(server.Admin().Chain());
    NodeTransaction tx;
    std::copy(player.publicKey.begin(), player.publicKey.end(), tx.sender.begin());
    tx.contracts.push_back(
        {0, *ChainAddress::Decode(shop.address), (GamePrices().cheapest - ZvqFee) * ZvqUnit, Zvq});
    tx.kAppFee = ZvqFee * ZvqUnit;
    tx.kdaFeeToken = Zvq;
    tx.kdaFeeAmount = ZvqFee * ZvqUnit;
    // Taken after all the fields above are set, since the signature is made over this hash.
    const std::string hash = tx.Hash();
    auto signature = ChainReply::FromHex(player.SignHashHex(hash));
    tx.signatures.push_back(*signature);
    ASSERT_EQ(node.Submit(tx).outcome, ApplyOutcome::Applied);
    httplib::Client client("127.0.0.1", server.GamePort());
    auto res =
        client.Post("/connect/pms_AH.php", "hash=" + hash + "&get=525", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "success");
    auto purchase = server.Admin().Store().FindPurchase(hash);
    ASSERT_TRUE(purchase);
    // The purchase is recorded all the same, with a note in place of a share's hash.
    EXPECT_FALSE(purchase->shareHash);
    EXPECT_EQ(purchase->shareNote, "the server holds no shop key");
}

// Start() must return false and the log must name the setting at fault; each attempt gets its own
// folder and log capture.
TEST(ShopSettingsCheck, UnusableShareSettingsStopTheStart) {
    TestKey owner;
    TestKey shop;
    struct Case {
        const char* what;
        std::optional<std::string> owner;
        std::optional<std::string> key;
        const char* message;
    };
    // Owner and key are needed together, and the message asks for the one that is absent or
    // malformed. Cutting two characters leaves 62 of 64, while the row of x has the right length
    // but no hexadecimal digits.
    const Case cases[] = {
        {"a key without an owner", std::nullopt, SeedHex(shop), "the owner's zrv address"},
        {"an owner without a key", owner.address, std::nullopt, "64 hexadecimal characters"},
        {"a short key", owner.address, SeedHex(shop).substr(2), "64 hexadecimal characters"},
        {"a key that is not hexadecimal", owner.address, std::string(64, 'x'), "64 hexadecimal characters"},
        {"an owner that is no address", std::string("zrv1nothing"), SeedHex(shop), "must be a zrv address"},
    };
    // Buyer's address needs its price.
    {
        // Created before the server, so that it catches what Start() logs.
        Engine::LogCapture log;
        TempDir dir;
        LocalnetOptions options;
        options.gamePort = options.apiPort = options.nodePort = 0;
        options.dataDir = dir.Path();
        options.buyerAddress = owner.address;
        LocalnetServer server(options);
        EXPECT_FALSE(server.Start());
        EXPECT_TRUE(log.ContainsText("needs Buyer's price"));
    }
    for (const Case& c : cases) {
        Engine::LogCapture log;
        TempDir dir;
        LocalnetOptions options;
        options.gamePort = options.apiPort = options.nodePort = 0;
        options.dataDir = dir.Path();
        options.shopOwnerAddress = c.owner;
        options.shopKeyHex = c.key;
        LocalnetServer server(options);
        EXPECT_FALSE(server.Start()) << c.what;
        EXPECT_TRUE(log.ContainsText(c.message)) << c.what;
    }
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
