/*
 * Drives a localnet server over HTTP as a wallet would and checks both its replies and the ledger
 * behind them. A payment runs in a fixed order: send turns a request into an unsigned transaction,
 * decode yields its hash, the player's key signs that hash, and broadcast applies the transfer and
 * its fee. Later tests break one step at a time, or ask the game's payment script about the
 * resulting hash. Tokens are minted through the admin interface, which also reads back balances,
 * nonces and stored transactions, so a reply is compared with the state it claims to have caused.
 */
#include "LocalnetFixture.h"

#include "engine/base/Log.h"
#include "localnet/NodeTransaction.h"

#include <sodium.h>

namespace Brisko::Localnet::Testing {
namespace {

using ChainNode = LocalnetTest;

constexpr std::int64_t Zvq = 100'000'000;  // one ZVQ in smallest units (precision 8)

// Builds the JSON body for /transaction/send. Type 0 and permID 0 are the values the node accepts
// in these tests; type 4 and permID 2 are refused below. The nonce has to equal the sender's
// current account nonce, starting at 0.
Json SendRequest(const std::string& sender, std::int64_t nonce, Json contracts, const std::string& kdaFee) {
    Json request;
    request["type"] = 0;
    request["sender"] = sender;
    request["nonce"] = nonce;
    request["permID"] = 0;
    request["contracts"] = std::move(contracts);
    request["kdaFee"] = kdaFee;
    return request;
}

// Json::array keeps the outer level a list even though it holds a single object, because the node
// expects "contracts" to be an array. The amount is in smallest units, so 166 * Zvq means
// 16,600,000,000.
Json OneTransfer(const std::string& to, std::int64_t amount, const std::string& kda) {
    return Json::array({{{"receiver", to}, {"amount", amount}, {"kda", kda}}});
}

TEST_F(ChainNode, SendDecodeBroadcastAppliesTheTransferAndItsFee) {
    TestKey player;
    // Mint takes whole tokens as text, while the ledger counts smallest units. 200 ZVQ is chosen
    // to cover exactly the 166 transferred plus the 34 charged as fee, which is why the player
    // ends at 0.
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "200").ok);

    Json request =
        SendRequest(player.address, 0, OneTransfer(_shop.address, 166 * Zvq, "ZVQ-2U7V"), "ZVQ-2U7V");
    // Data entries travel as base64 and come back in two forms: "aGk=" in the raw transaction, and
    // the plain text "hi" in the decoded one.
    request["data"] = Json::array({ChainReply::Base64(Bytes{'h', 'i'})});
    Json sent = Envelope(NodePost("/transaction/send", request.dump()));
    ASSERT_EQ(sent["code"], "successful") << sent.dump();
    EXPECT_EQ(sent["error"], "");
    Json tx = sent["data"]["result"];
    Json raw = tx["rawData"];
    EXPECT_EQ(raw["nonce"], 0);
    // The raw transaction names the sender by its base64 public key, whereas the receiver stays a
    // zrv address. The decoded form further down shows the sender as an address again.
    EXPECT_EQ(raw["sender"], ChainReply::Base64(Bytes(player.publicKey.begin(), player.publicKey.end())));
    ASSERT_EQ(raw["contract"].size(), 1u);
    EXPECT_EQ(raw["contract"][0]["parameter"]["receiver"], _shop.address);
    EXPECT_EQ(raw["contract"][0]["parameter"]["amount"], 166 * Zvq);
    EXPECT_EQ(raw["data"], Json::array({"aGk="}));
    EXPECT_EQ(raw["kdaFee"]["kda"], "ZVQ-2U7V");
    EXPECT_EQ(raw["kdaFee"]["amount"], 34 * Zvq);
    EXPECT_EQ(tx["signature"], Json::array());
    EXPECT_EQ(tx["receipts"], Json::array());

    Json decoded = Envelope(NodePost("/transaction/decode", tx.dump()));
    ASSERT_EQ(decoded["code"], "successful") << decoded.dump();
    Json api = decoded["data"]["tx"];
    const std::string hash = api["hash"];
    // SHA-256 gives 32 bytes, written as 64 hex characters.
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(api["sender"], player.address);
    EXPECT_EQ(api["status"], "pending");
    EXPECT_EQ(api["data"], Json::array({"hi"}));
    ASSERT_EQ(api["contracts"].size(), 1u);
    EXPECT_EQ(api["contracts"][0]["parameter"]["receiver"], _shop.address);
    EXPECT_EQ(api["contracts"][0]["parameter"]["amount"], 166 * Zvq);

    // The hash is SHA-256 over the canonical bytes of what was sent.
    std::string error;
    // Parsing the node's own JSON and hashing it locally must give the hash that decode reported.
    // If the two ever differ, clients would sign something other than what broadcast verifies.
    auto parsed = NodeTransaction::FromJson(tx, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->Hash(), hash);

    // The signature is added to the same transaction after its hash is known. That works because
    // the hash does not cover the signature list: broadcast returns the same hash for the signed
    // form.
    tx["signature"].push_back(player.SignHashBase64(hash));
    Json body;
    body["tx"] = tx;
    Json broadcast = Envelope(NodePost("/transaction/broadcast", body.dump()));
    ASSERT_EQ(broadcast["code"], "successful") << broadcast.dump();
    EXPECT_EQ(broadcast["data"]["txCount"], 1);
    EXPECT_EQ(broadcast["data"]["txHash"], hash);
    // The form the game relies on: count first, then the hash.
    EXPECT_EQ(broadcast["data"].dump(), "{\"txCount\":1,\"txHash\":\"" + hash + "\"}");

    // The player pays 166 + 34 = 200 and is left with nothing, but the shop is credited with 166
    // only, so the fee does not go to the receiver. One applied transaction moves the nonce from 0
    // to 1.
    EXPECT_EQ(_server->Admin().Balance(player.address, "ZVQ-2U7V"), 0);
    EXPECT_EQ(_server->Admin().Balance(_shop.address, "ZVQ-2U7V"), 166 * Zvq);
    EXPECT_EQ(_server->Admin().Nonce(player.address), 1);

    Json account = Envelope(ApiGet("/address/" + player.address));
    EXPECT_EQ(account["data"]["account"]["nonce"], 1);
    // Decoding again looks the transaction up by its hash, so the status is now "success" with a
    // block number, where the first decode said "pending".
    Json again = Envelope(NodePost("/transaction/decode", tx.dump()));
    EXPECT_EQ(again["data"]["tx"]["status"], "success");
    EXPECT_EQ(again["data"]["tx"]["blockNum"], 1);

    auto transactions = _server->Admin().Transactions();
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].status, "applied");
    EXPECT_EQ(transactions[0].tx.message, "hi");
}

// The order of the steps matters. Every refused attempt uses nonce 0 and comes before the one good
// broadcast, so each is turned down for its signature and not for its nonce. Only after that
// broadcast do the replay, stale nonce and funds checks make sense.
TEST_F(ChainNode, BroadcastRefusesWrongSignaturesReplaysAndMissingFunds) {
    TestKey player;
    TestKey thief;
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "300").ok);

    Json sent = Envelope(
        NodePost("/transaction/send",
                 SendRequest(player.address, 0, OneTransfer(_shop.address, 166 * Zvq, "ZVQ-2U7V"), "ZVQ-2U7V")
                     .dump()));
    ASSERT_EQ(sent["code"], "successful");
    Json tx = sent["data"]["result"];
    const std::string hash = Envelope(NodePost("/transaction/decode", tx.dump()))["data"]["tx"]["hash"];

    struct Case {
        const char* what;
        Json signatures;
        std::string code;
    };
    std::string signature = player.SignHashBase64(hash);
    std::string tampered = player.SignHashHex(hash);
    // Changes the first hex digit to a different one, so the text still decodes to 64 bytes. The
    // case therefore reaches signature verification and is not rejected earlier for its length or
    // format.
    tampered[0] = tampered[0] == '0' ? '1' : '0';
    const Case cases[] = {
        {"unsigned", Json::array(), "invalid_signature"},
        {"signed by another key", Json::array({thief.SignHashBase64(hash)}), "invalid_signature"},
        {"tampered signature", Json::array({ChainReply::Base64(*ChainReply::FromHex(tampered))}),
         "invalid_signature"},
        {"signature of the text instead of the hash bytes", Json::array({[&] {
             Bytes sig(64);
             crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(hash.data()),
                                  hash.size(), player.secretKey.data());
             return ChainReply::Base64(sig);
         }()}),
         "invalid_signature"},
        {"short signature", Json::array({ChainReply::Base64(Bytes(10, 1))}), "invalid_request"},
        {"not base64", Json::array({"***"}), "invalid_request"},
    };
    for (const Case& c : cases) {
        // Each case signs its own copy, so tx stays unsigned and can be reused for the later
        // steps.
        Json copy = tx;
        copy["signature"] = c.signatures;
        Json body;
        body["tx"] = copy;
        Json reply = Envelope(NodePost("/transaction/broadcast", body.dump()));
        EXPECT_EQ(reply["code"], c.code) << c.what;
        EXPECT_NE(reply["error"], "") << c.what;
    }
    // None of the refused broadcasts may charge anything, not even the fee.
    EXPECT_EQ(_server->Admin().Balance(player.address, "ZVQ-2U7V"), 300 * Zvq);

    // A signed transaction whose amount was raised after signing does not verify.
    {
        Json copy = tx;
        // The signature is genuine for 166 ZVQ. Raising the amount to 200 changes the hash, so the
        // same signature no longer matches.
        copy["rawData"]["contract"][0]["parameter"]["amount"] = 200 * Zvq;
        copy["signature"] = Json::array({signature});
        Json body;
        body["tx"] = copy;
        EXPECT_EQ(Envelope(NodePost("/transaction/broadcast", body.dump()))["code"], "invalid_signature");
    }

    tx["signature"] = Json::array({signature});
    Json body;
    body["tx"] = tx;
    ASSERT_EQ(Envelope(NodePost("/transaction/broadcast", body.dump()))["code"], "successful");
    // Sends the identical body a second time. Only a refusal with an error text is required, not a
    // particular code. The balance shows a single charge: 300 - 166 - 34 = 100.
    Json replay = Envelope(NodePost("/transaction/broadcast", body.dump()));
    EXPECT_NE(replay["code"], "successful");
    EXPECT_NE(replay["error"], "");
    EXPECT_EQ(_server->Admin().Balance(player.address, "ZVQ-2U7V"), 100 * Zvq);

    // A second transfer on the old nonce is refused at send and, signed anyway, at broadcast.
    Json stale = Envelope(NodePost(
        "/transaction/send",
        SendRequest(player.address, 0, OneTransfer(_shop.address, Zvq, "ZVQ-2U7V"), "ZVQ-2U7V").dump()));
    EXPECT_EQ(stale["code"], "invalid_nonce");
    {
        std::string error;
        auto copy = NodeTransaction::FromJson(tx, error);
        ASSERT_TRUE(copy) << error;
        // Changing the amount gives a new hash, so this is not a plain repeat of the applied
        // transaction. It is then signed correctly over that new hash, which leaves the old nonce
        // 0 as the reason for refusal.
        copy->contracts[0].amount = Zvq;
        copy->signatures = {*ChainReply::FromHex(player.SignHashHex(copy->Hash()))};
        Json staleBody;
        staleBody["tx"] = copy->ToJson();
        EXPECT_EQ(Envelope(NodePost("/transaction/broadcast", staleBody.dump()))["code"], "invalid_nonce");
    }

    // 100 ZVQ left: 66 + 34 fee fits, 67 + 34 does not.
    Json tooMuch = Envelope(Transfer(player, _shop.address, 67 * Zvq, "ZVQ-2U7V", 1));
    EXPECT_EQ(tooMuch["code"], "insufficient_funds");
    EXPECT_EQ(_server->Admin().Balance(player.address, "ZVQ-2U7V"), 100 * Zvq);
    // A transfer refused for lack of funds does not use up its nonce, so the next one can be sent
    // with nonce 1 again.
    EXPECT_EQ(_server->Admin().Nonce(player.address), 1);
    EXPECT_EQ(Envelope(Transfer(player, _shop.address, 66 * Zvq, "ZVQ-2U7V", 1))["code"], "successful");
    EXPECT_EQ(_server->Admin().Balance(player.address, "ZVQ-2U7V"), 0);
}

TEST_F(ChainNode, SendChecksTheRequest) {
    TestKey player;
    // 10 ZVQ is less than the 34 ZVQ fee of a single transfer, yet the valid cases below succeed.
    // Send checks the request only; funds are judged at broadcast.
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "10").ok);
    Json twentyOne = Json::array();
    Json twenty = Json::array();
    // Builds lists on both sides of the limit: 20 contracts are accepted and 21 are refused.
    for (int i = 0; i < 21; ++i) {
        twentyOne.push_back({{"receiver", _shop.address}, {"amount", 1}, {"kda", "ZVQ-2U7V"}});
        if (i < 20) {
            twenty.push_back({{"receiver", _shop.address}, {"amount", 1}, {"kda", "ZVQ-2U7V"}});
        }
    }
    struct Case {
        const char* what;
        std::string body;
        std::string code;
    };
    // Starts from a valid request, lets the case change it in place and returns the text. Each
    // case thus differs from an accepted request only by its own edit, so the reply can be traced
    // to that edit.
    auto request = [&](auto edit) {
        Json r = SendRequest(player.address, 0, OneTransfer(_shop.address, 1, "ZVQ-2U7V"), "ZVQ-2U7V");
        edit(r);
        return r.dump();
    };
    const Case cases[] = {
        {"valid", request([](Json&) {}), "successful"},
        {"twenty contracts", request([&](Json& r) { r["contracts"] = twenty; }), "successful"},
        {"members in another case", request([](Json& r) {
             // Member names match in any letter case, and permID may be left out. Token names are
             // stricter: "zrv" as fee token is refused below while "ZRV" is accepted.
             r = Json{{"TYPE", 0},
                      {"Sender", r["sender"]},
                      {"NONCE", 0},
                      {"Contracts", r["contracts"]},
                      {"KdaFee", "ZVQ-2U7V"}};
         }),
         "successful"},
        {"native fee token", request([](Json& r) { r["kdaFee"] = "ZRV"; }), "successful"},
        {"not json", "{\"type\":", "invalid_request"},
        {"not an object", "[1,2]", "invalid_request"},
        {"no contracts", request([](Json& r) { r["contracts"] = Json::array(); }), "invalid_request"},
        {"21 contracts", request([&](Json& r) { r["contracts"] = twentyOne; }), "invalid_request"},
        {"zero amount", request([&](Json& r) { r["contracts"][0]["amount"] = 0; }), "invalid_request"},
        {"negative amount", request([&](Json& r) { r["contracts"][0]["amount"] = -5; }), "invalid_request"},
        {"fractional amount", request([&](Json& r) { r["contracts"][0]["amount"] = 1.5; }),
         "invalid_request"},
        {"amount as text", request([&](Json& r) { r["contracts"][0]["amount"] = "1"; }), "invalid_request"},
        {"unknown kda", request([&](Json& r) { r["contracts"][0]["kda"] = "ZVQ-XXXX"; }), "invalid_request"},
        {"unknown fee token", request([](Json& r) { r["kdaFee"] = "zrv"; }), "invalid_request"},
        {"bad receiver", request([&](Json& r) { r["contracts"][0]["receiver"] = "zrv1nope"; }),
         "invalid_request"},
        {"bad sender", request([](Json& r) { r["sender"] = "nobody"; }), "invalid_request"},
        {"wrong nonce", request([](Json& r) { r["nonce"] = 3; }), "invalid_nonce"},
        {"negative nonce", request([](Json& r) { r["nonce"] = -1; }), "invalid_request"},
        {"other contract type", request([](Json& r) { r["type"] = 4; }), "invalid_request"},
        {"permission", request([](Json& r) { r["permID"] = 2; }), "invalid_request"},
        {"data not base64", request([](Json& r) { r["data"] = Json::array({"***"}); }), "invalid_request"},
        {"deeply nested",
         "{\"type\":0,\"sender\":\"" + player.address + "\",\"nonce\":0,\"kdaFee\":\"ZVQ-2U7V\"," +
             "\"contracts\":[{\"receiver\":" + std::string(200000, '[') + std::string(200000, ']') + "}]}",
         "invalid_request"},
    };
    for (const Case& c : cases) {
        HttpResult result = NodePost("/transaction/send", c.body);
        Json reply = Envelope(result);
        EXPECT_EQ(reply["code"], c.code) << c.what << ": " << result.body;
        if (c.code == "successful") {
            EXPECT_EQ(reply["error"], "") << c.what;
        } else {
            EXPECT_NE(reply["error"], "") << c.what;
            // A refusal still carries a "data" member, so clients that read the envelope find the
            // same shape on success and failure.
            EXPECT_TRUE(reply.contains("data")) << c.what;
        }
    }
}

// Takes one good transaction and damages it in a different way for each body. The player holds no
// tokens, which is fine because send does not look at the balance.
TEST_F(ChainNode, DecodeAndBroadcastRefuseMalformedTransactions) {
    TestKey player;
    Json sent = Envelope(NodePost(
        "/transaction/send",
        SendRequest(player.address, 0, OneTransfer(_shop.address, 5, "ZVQ-2U7V"), "ZVQ-2U7V").dump()));
    ASSERT_EQ(sent["code"], "successful");
    const Json tx = sent["data"]["result"];
    auto edited = [&](auto edit) {
        Json copy = tx;
        edit(copy);
        return copy.dump();
    };
    const std::string bodies[] = {
        "",
        "null",
        "{}",
        edited([](Json& t) { t.erase("rawData"); }),
        edited([](Json& t) { t["rawData"]["sender"] = "AAAA"; }),
        edited([](Json& t) { t["rawData"]["contract"] = Json::array(); }),
        edited([](Json& t) { t["rawData"]["contract"][0]["type"] = 1; }),
        edited([](Json& t) { t["rawData"]["contract"][0].erase("parameter"); }),
        edited([](Json& t) { t["rawData"]["kdaFee"]["amount"] = 0; }),
        edited([](Json& t) { t["rawData"]["kAppFee"] = 1; }),
        edited([](Json& t) { t["rawData"]["chainId"] = ChainReply::Base64(Bytes{'x'}); }),
        edited([](Json& t) { t["rawData"]["version"] = 2; }),
        edited([](Json& t) { t["rawData"]["nonce"] = -1; }),
        edited([](Json& t) { t["rawData"]["data"] = "text"; }),
        std::string(100000, '['),
    };
    for (const std::string& body : bodies) {
        Json decoded = Envelope(NodePost("/transaction/decode", body));
        EXPECT_EQ(decoded["code"], "invalid_request") << body.substr(0, 200);
        // Broadcast expects the transaction inside a "tx" member. An empty body is replaced by 1
        // so that the wrapper itself remains valid JSON and the wrong value is what gets refused.
        // Only decode is held to a precise code here.
        Json wrapped =
            Envelope(NodePost("/transaction/broadcast", "{\"tx\":" + (body.empty() ? "1" : body) + "}"));
        EXPECT_NE(wrapped["code"], "successful") << body.substr(0, 200);
    }
    // Member order and letter case do not change the hash.
    Json reordered;
    Json raw = tx["rawData"];
    Json rawReversed;
    for (auto it = raw.rbegin(); it != raw.rend(); ++it) {
        std::string key = it.key();
        // Capitalises the first letter of each top-level member of rawData, so "nonce" becomes
        // "Nonce". Values, including nested objects, are copied as they are.
        key[0] = static_cast<char>(toupper(key[0]));
        rawReversed[key] = it.value();
    }
    reordered["Signature"] = Json::array();
    reordered["RAWDATA"] = rawReversed;
    EXPECT_EQ(Envelope(NodePost("/transaction/decode", reordered.dump()))["data"]["tx"]["hash"],
              Envelope(NodePost("/transaction/decode", tx.dump()))["data"]["tx"]["hash"]);
}

TEST_F(ChainNode, ApiReportsAccountsAndAssets) {
    TestKey player;
    // An address that has never been used is not an error: it reads as an account with nonce 0,
    // balance 0 and an empty assets object.
    Json fresh = Envelope(ApiGet("/address/" + player.address));
    ASSERT_EQ(fresh["code"], "successful");
    EXPECT_EQ(fresh["error"], "");
    Json account = fresh["data"]["account"];
    EXPECT_EQ(account["address"], player.address);
    EXPECT_EQ(account["nonce"], 0);
    EXPECT_EQ(account["balance"], 0);
    EXPECT_EQ(account["assets"], Json::object());

    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZRV", "2.5").ok);
    ASSERT_TRUE(_server->Admin().Mint(player.address, "RUXO-3EX7", "100").ok);
    account = Envelope(ApiGet("/address/" + player.address))["data"]["account"];
    // The native token is reported in the account's own balance and is absent from assets, while
    // other tokens appear only there. Amounts follow each token's precision: 2.5 ZRV at 6 digits
    // is 2,500,000 and 100 RUXO at 3 digits is 100,000.
    EXPECT_EQ(account["balance"], 2'500'000);
    Json ruxo = account["assets"]["RUXO-3EX7"];
    EXPECT_EQ(ruxo["assetId"], "RUXO-3EX7");
    EXPECT_EQ(ruxo["balance"], 100'000);
    EXPECT_EQ(ruxo["precision"], 3);
    EXPECT_EQ(ruxo["address"], player.address);
    EXPECT_FALSE(account["assets"].contains("ZRV"));

    struct Asset {
        const char* id;
        int precision;
    };
    for (Asset asset : {Asset{"ZVQ-2U7V", 8}, Asset{"RUXO-3EX7", 3}, Asset{"ZRV", 6}}) {
        Json reply = Envelope(ApiGet(std::string("/assets/") + asset.id));
        ASSERT_EQ(reply["code"], "successful") << asset.id;
        EXPECT_EQ(reply["data"]["asset"]["assetID"], asset.id);
        EXPECT_EQ(reply["data"]["asset"]["precision"], asset.precision);
    }
    EXPECT_EQ(Envelope(ApiGet("/assets/RUXO-3EX7"))["data"]["asset"]["circulatingSupply"], 100'000);

    Json unknown = Envelope(ApiGet("/assets/NOPE-0000"));
    EXPECT_EQ(unknown["code"], "not_found");
    EXPECT_NE(unknown["error"], "");
    const std::string longPath = "/address/" + std::string(8000, 'q');
    // Malformed addresses, including an empty one, an encoded zero byte and a very long one, give
    // invalid_request. A well-formed but unknown asset gives not_found instead.
    for (const std::string& bad :
         {std::string("/address/zrv1xyz"), std::string("/address/"), std::string("/address/%00"), longPath}) {
        Json reply = Envelope(ApiGet(bad));
        EXPECT_EQ(reply["code"], "invalid_request") << bad;
    }
}

TEST_F(ChainNode, PaymentConfirmationSucceedsOnlyForAppliedTransfersToTheShop) {
    TestKey player;
    TestKey stranger;
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "1000").ok);
    // Asks the game's payment script about a hash, with the operation code it needs in "get".
    auto confirm = [&](const std::string& hash) {
        return Game("pms_AH.php", {{"hash", hash}, {"get", "525"}});
    };

    std::string toShop;
    ASSERT_EQ(Envelope(Transfer(player, _shop.address, 166 * Zvq, "ZVQ-2U7V", 0, &toShop))["code"],
              "successful");
    std::string toStranger;
    ASSERT_EQ(Envelope(Transfer(player, stranger.address, 166 * Zvq, "ZVQ-2U7V", 1, &toStranger))["code"],
              "successful");
    std::string refused;
    // 1000 - 2 * (166 + 34) leaves 600 ZVQ, so 5000 is refused. Nonce 2 stays free and is used
    // again further down.
    ASSERT_EQ(Envelope(Transfer(player, _shop.address, 5000 * Zvq, "ZVQ-2U7V", 2, &refused))["code"],
              "insufficient_funds");

    EXPECT_EQ(confirm(toShop), "success");
    // The first confirmation has spent this payment. Hashes must be compared without regard to
    // letter case, or the upper-case spelling would buy a second item.
    std::string upper = toShop;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(toupper(c)); });
    EXPECT_EQ(confirm(upper), "fail") << "a payment buys one item, whatever the letter case of its hash";
    EXPECT_EQ(confirm(toStranger), "fail");
    EXPECT_EQ(confirm(refused), "fail");
    EXPECT_EQ(confirm(std::string(64, 'a')), "fail") << "never seen";
    EXPECT_EQ(confirm("xyz"), "fail");
    EXPECT_EQ(confirm(""), "fail");
    EXPECT_EQ(Game("pms_AH.php", {{"hash", toShop}}), "0") << "no operation code";

    // Decoded but not broadcast yet: still pending.
    Json sent = Envelope(NodePost(
        "/transaction/send",
        SendRequest(player.address, 2, OneTransfer(_shop.address, Zvq, "ZVQ-2U7V"), "ZVQ-2U7V").dump()));
    // Decoding makes the node remember the hash, which is why it answers "pending" here while the
    // never seen hash above answers "fail". It does not take nonce 2, so the next transfer can use
    // it.
    std::string decodedHash =
        Envelope(NodePost("/transaction/decode", sent["data"]["result"].dump()))["data"]["tx"]["hash"];
    EXPECT_EQ(confirm(decodedHash), "pending");

    // The admin switch answers "pending" a set number of times, then the ledger decides again.
    std::string second;
    ASSERT_EQ(Envelope(Transfer(player, _shop.address, 166 * Zvq, "ZVQ-2U7V", 2, &second))["code"],
              "successful");
    ASSERT_TRUE(_server->Admin().SetForcedPending(2).ok);
    EXPECT_EQ(confirm(second), "pending");
    EXPECT_EQ(confirm(second), "pending");
    // The forced "pending" answers must not spend the payment, so the third question still
    // succeeds.
    EXPECT_EQ(confirm(second), "success");
}

// Runs its own server, since the shop address has to be wrong from the start. Start still succeeds
// and logs the problem, and payment confirmation then answers "fail".
TEST(ChainNodeWithoutShop, ConfirmsNothingWhenNoShopAddressIsSet) {
    // The capture has to exist before the server starts, or the message about the shop address
    // would be missed.
    Engine::LogCapture log;
    TempDir dir;
    LocalnetOptions options;
    // Port 0 lets the system choose free ports, so the test does not collide with other servers.
    // The port actually used is read back through GamePort.
    options.gamePort = options.apiPort = options.nodePort = 0;
    options.dataDir = dir.Path();
    options.shopAddress = "not-an-address";
    LocalnetServer server(options);
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(log.ContainsText("The shop address is not a valid zrv address"));
    httplib::Client client("127.0.0.1", server.GamePort());
    auto res = client.Post("/connect/pms_AH.php", "hash=" + std::string(64, '0') + "&get=525",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "fail");
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
