/*
 * Runs the provider against local HTTP servers and checks both what it sends and how it reads the
 * answers. A reply is an envelope of data, error and code, and the envelope rather than the HTTP
 * status decides whether a call succeeded. Calls return futures, so failures surface when the
 * result is taken. The fixture plays node and API at once: it logs requests and answers with a
 * canned transaction, so a test can compare the recorded body with the expected JSON. The
 * remaining tests cover signing, account updates, concurrency and path escaping.
 */
#include "zorveksdk/provider/LoopbackServer.h"

#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/provider/APIException.h"
#include "zorveksdk/provider/ContractsSizeException.h"
#include "zorveksdk/provider/Helper/Converter.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"
#include "zorveksdk/provider/HttpException.h"
#include "zorveksdk/provider/ZorvekProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using namespace zorveksdk::provider;
using zorveksdk::Bytes;
using zorveksdk::core::Wallet;
using zorveksdk::provider::Helper::Json;
using zorveksdk::provider::Helper::JsonException;
using zorveksdk::provider::Helper::StringExtensions;
using zorveksdk::testing::LoopbackServer;

// Builds a configuration whose API and node addresses may differ; the explorer address is derived
// from the API one. The settings are local, so the process-wide default table stays untouched.
NetworkConfig ConfigFor(const std::string& api, const std::string& node, HttpOptions http = {}) {
    NetworkSettings settings;
    settings.Set(Network::MainNet, {api, node, api + "/explorer/"});
    settings.SetHttp(http);
    return NetworkConfig(Network::MainNet, settings);
}

// The data argument is pasted in as raw JSON, so it may be an object or null. Error and code are
// put between quotes without escaping and must not contain quotes or backslashes.
std::string Envelope(const std::string& data, const std::string& error = "",
                     const std::string& code = "successful") {
    return R"({"data":)" + data + R"(,"error":")" + error + R"(","code":")" + code + R"("})";
}

const std::string AccountData = R"({"account":{"address":"zrv1x","nonce":7,"balance":2500000}})";

// What an APIException carries to the caller when the result is taken.
template <class T>
std::string FailureOf(std::future<T> future) {
    try {
        future.get();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

TEST(ZorvekProvider, ReadsTheEnvelopeAndOnlyTheEnvelopeDecides) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string failure;  // empty: success
    };
    // The message is the prefix "Error when calling API : ", then the error, then ": " and the
    // code. An empty error with code "ok" therefore reads "Error when calling API : : ok", and a
    // missing code leaves the end blank. The second row shows that status 500 does not matter
    // while the envelope says successful.
    const Case cases[] = {
        {"success", 200, Envelope(AccountData), ""},
        {"error status with a successful envelope", 500, Envelope(AccountData), ""},
        {"code other than successful", 200, Envelope(AccountData, "", "ok"), "Error when calling API : : ok"},
        {"non-empty error", 200, Envelope(AccountData, "account not found", "successful"),
         "Error when calling API : account not found: successful"},
        {"missing code", 200, R"({"data":)" + AccountData + "}", "Error when calling API : : "},
    };
    for (const auto& c : cases) {
        LoopbackServer server;
        // Capturing the row by reference is fine because the server is destroyed at the end of the
        // iteration, before the row goes away.
        server.Get(R"(/address/(.*))", [&](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            response.set_content(c.body, "application/json");
        });
        server.Start();
        ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl()));
        auto future = provider.GetAccount("zrv1x");
        if (c.failure.empty()) {
            auto account = future.get();
            EXPECT_EQ(account.Nonce, 7) << c.name;
            EXPECT_EQ(account.Balance, 2500000) << c.name;
        } else {
            // The inner catch checks the text and rethrows, so that the outer macro can still
            // check the exception's type.
            EXPECT_THROW(
                {
                    try {
                        future.get();
                    } catch (const APIException& error) {
                        EXPECT_EQ(error.what(), c.failure) << c.name;
                        throw;
                    }
                },
                APIException)
                << c.name;
        }
        auto requests = server.Requests();
        // One call must cause exactly one request, so a failed envelope is not retried.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].path, "/address/zrv1x");
    }
}

TEST(ZorvekProvider, NonJsonReplyOrMissingDataIsAJsonError) {
    struct Case {
        std::string body;
        std::string fragment;
    };
    // The first row is not JSON at all, and its message must carry the HTTP status and path to be
    // of use. The other rows are valid JSON with a successful envelope but lack the data, lack the
    // account or hold a wrong type, and the message must name that spot.
    const Case cases[] = {
        {"<html><body><h1>502 Bad Gateway</h1></body></html>", "(HTTP 502 from address/zrv1x)"},
        {Envelope("null"), "The reply has no data"},
        {Envelope("{}"), "The reply has no account"},
        {Envelope(R"({"account":{"nonce":"seven"}})"), "account.nonce"},
    };
    for (const auto& c : cases) {
        LoopbackServer server;
        server.Get(R"(/address/(.*))", [&](const httplib::Request&, httplib::Response& response) {
            // The rows share status 502, so a well-formed envelope is again judged by its content
            // and not by the status.
            response.status = 502;
            response.set_content(c.body, "text/html");
        });
        server.Start();
        ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl()));
        auto future = provider.GetAccount("zrv1x");
        try {
            future.get();
            ADD_FAILURE() << c.body;
        } catch (const JsonException& error) {
            // Looks for a fragment because the surrounding text may include the JSON library's own
            // wording.
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(ZorvekProvider, TransportFailuresEndTheCall) {
    // Nothing listens on a closed port.
    {
        // The function is called twice, so API and node may get different ports; neither has a
        // listener.
        ZorvekProvider provider(
            ConfigFor(zorveksdk::testing::ClosedPortUrl(), zorveksdk::testing::ClosedPortUrl()));
        EXPECT_THROW(provider.GetAccount("zrv1x").get(), HttpException);
    }
    // A server that accepts the connection and never answers: the total timeout ends the call.
    {
        zorveksdk::testing::SilentServer silent;
        HttpOptions http;
        // The connect limit is longer than the total limit. The backlog lets the connection
        // succeed, so it is the 300 ms total that must end the wait for a reply.
        http.ConnectTimeout = std::chrono::milliseconds(500);
        http.TotalTimeout = std::chrono::milliseconds(300);
        ZorvekProvider provider(ConfigFor(silent.BaseUrl(), silent.BaseUrl(), http));
        auto started = std::chrono::steady_clock::now();
        std::string failure = FailureOf(provider.GetAsset("ZVQ-2U7V"));
        EXPECT_NE(failure.find("HTTP request to " + silent.BaseUrl() + "/assets/ZVQ-2U7V failed"),
                  std::string::npos)
            << failure;
        // Much looser than 300 ms, so a slow machine does not fail the test, yet tight enough to
        // notice a call that ignores its timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
    // A reply longer than the cap.
    {
        LoopbackServer server;
        server.Get(R"(/assets/(.*))", [](const httplib::Request&, httplib::Response& response) {
            // The 5000 blanks alone exceed the 4096-byte cap set below. Leading blanks are legal
            // JSON, so the size has to be what is reported.
            response.set_content(std::string(5000, ' ') + Envelope("{}"), "application/json");
        });
        server.Start();
        HttpOptions http;
        http.MaxReplyBytes = 4096;
        ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl(), http));
        EXPECT_EQ(FailureOf(provider.GetAsset("X")),
                  "Reply from " + server.BaseUrl() + "/assets/X is larger than 4096 bytes");
    }
    // Without a configuration there is nowhere to send to.
    {
        ZorvekProvider provider(std::nullopt);
        EXPECT_THROW(provider.GetAccount("zrv1x").get(), HttpException);
    }
}

// A node and API that record every request and answer with a fixed transaction.
class ChainFixture : public ::testing::Test {
protected:
    // Runs before each fixture test. Handlers come first, then Start, and the provider last,
    // because its configuration needs the port that Start obtains.
    void SetUp() override {
        // Answers for whatever asset id is asked, echoing it from the path with a precision of 8.
        // The counter lets a test see whether the provider looked the asset up at all.
        server.Get(R"(/assets/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            ++assetCalls;
            response.set_content(Envelope(R"({"asset":{"assetID":")" + std::string(request.matches[1]) +
                                          R"(","precision":8}})"),
                                 "application/json");
        });
        server.Post("/transaction/send", [](const httplib::Request& request, httplib::Response& response) {
            // The node echoes the request inside the raw data so the test can look at both.
            Json tx = {
                {"rawData",
                 {{"nonce", 7}, {"sender", "AAEC"}, {"contract", Json::array({Json::parse(request.body)})}}},
                {"signature", Json::array()}};
            // The contract array holds the whole request body as its one element.
            response.set_content(Envelope(Json{{"result", tx}}.dump()), "application/json");
        });
        server.Start();
        provider = std::make_unique<ZorvekProvider>(ConfigFor(server.BaseUrl(), server.BaseUrl()));
    }

    // The request body the node received for the last transaction.
    Json LastRequest() {
        auto requests = server.Requests();
        // Searches from the newest entry backwards, since asset lookups share the log with the
        // sends. Without any send the result is JSON null.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->path == "/transaction/send") {
                EXPECT_EQ(it->contentType, "application/json");
                return Json::parse(it->body);
            }
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the provider goes first, while the server can
    // still answer calls in progress.
    LoopbackServer server;
    std::atomic<int> assetCalls{0};
    // Held by pointer because it cannot be built until the server's port is known.
    std::unique_ptr<ZorvekProvider> provider;
};

TEST_F(ChainFixture, ScalesTransferAmountsByTheTokenPrecision) {
    struct Case {
        const char* kda;
        float amount;
        std::int64_t expected;
        bool asksForAsset;
    };
    // An amount is multiplied by ten to the power of the precision. For ZVQ-2U7V the lookup gives
    // 8, so 166 becomes 16600000000, which needs 64 bits. ZRV, ZFX and an empty id use 6 digits
    // without a lookup: 2.5 becomes 2500000. The match is case-sensitive, so "zrv" is looked up
    // like any other asset. An id with a slash is a single item with precision 0, so 3 stays 3.
    const Case cases[] = {
        {"ZVQ-2U7V", 166, 16600000000, true},
        {"ZRV", 2.5f, 2500000, false},
        {"ZFX", 1, 1000000, false},
        {"zrv", 1, 100000000, true},
        {"COLL-1/7", 3, 3, false},
        {"", 0.5f, 500000, false},
        // Ties go to the even neighbour: 0.5 and 2.5 units of a precision-0 item.
        {"COLL/1", 0.5f, 0, false},
        {"COLL/1", 2.5f, 2, false},
    };
    for (const auto& c : cases) {
        // The counter runs on over the rows, so the difference shows what this one call asked for.
        int before = assetCalls;
        auto tx = provider->Send("zrv1sender", 7, "zrv1receiver", c.amount, c.kda, "ZRV").get();
        Json request = LastRequest();
        EXPECT_EQ(request["contracts"][0]["amount"], c.expected) << c.kda;
        // The id is sent as given, including the empty one.
        EXPECT_EQ(request["contracts"][0]["kda"], c.kda) << c.kda;
        EXPECT_EQ(assetCalls - before, c.asksForAsset ? 1 : 0) << c.kda;
        ASSERT_TRUE(tx.RawData);
        // This 7 is read from the fixture's canned raw data, so it checks that the reply was
        // parsed, not that the argument was sent.
        EXPECT_EQ(tx.RawData->Nonce, 7u);
    }
}

TEST_F(ChainFixture, WritesTheTransferRequestShape) {
    // The message travels as base64 inside an array: "abc" becomes "YWJj". Comparing the dumped
    // text also fixes the order of the members.
    provider->SendWithMessage("zrv1sender", 7, "zrv1receiver", 166, "abc", "ZVQ-2U7V", "ZVQ-2U7V").get();
    EXPECT_EQ(
        LastRequest().dump(),
        R"({"type":0,"sender":"zrv1sender","nonce":7,"permID":0,"data":["YWJj"],)"
        R"("contracts":[{"receiver":"zrv1receiver","amount":16600000000,"kda":"ZVQ-2U7V"}],"kdaFee":"ZVQ-2U7V"})");

    provider->Send("zrv1sender", 7, "zrv1receiver", 1, "ZRV", "ZRV").get();
    // Without a message the member is left out altogether, rather than sent as null or an empty
    // array.
    EXPECT_FALSE(LastRequest().contains("data"));

    // Two non-ASCII letters, one "?" each.
    provider->SendWithMessage("zrv1sender", 7, "zrv1receiver", 1, "h\xc3\xa9llo \xe2\x82\xac", "ZRV", "ZRV")
        .get();
    // The first letter takes two UTF-8 bytes and the second three, so the replacement works on
    // characters; replacing bytes would give five question marks.
    std::string data = LastRequest()["data"][0];
    EXPECT_EQ(data, zorveksdk::provider::Helper::Converter::ToBase64String("h?llo ?"));
}

TEST_F(ChainFixture, RefusesContractListsOutsideOneToTwenty) {
    // Starts one above the limit. Removing a single entry further down gives 20, the largest
    // accepted list, so both sides of the boundary are tested.
    std::vector<Dto::ToAmount> many(21, Dto::ToAmount{"zrv1r", 1});
    EXPECT_EQ(FailureOf(provider->MultiTransfer("zrv1s", 1, "ZRV", many, "ZRV", "")),
              "Error invalid len of contracts to build request: 21");
    EXPECT_EQ(FailureOf(provider->MultiTransfer("zrv1s", 1, "ZRV", {}, "ZRV", "")),
              "Error invalid len of contracts to build request: 0");
    // Unjail runs into the same size check, so its call is refused too.
    EXPECT_THROW(provider->Unjail("zrv1s", 1, "ZRV").get(), ContractsSizeException);
    many.pop_back();
    provider->MultiTransfer("zrv1s", 1, "ZRV", many, "ZRV", "").get();
    EXPECT_EQ(LastRequest()["contracts"].size(), 20u);
    // Nothing was sent for the refused requests.
    int sends = 0;
    // Filters by path, so that lookups of other kinds would not be counted as sends.
    for (const auto& request : server.Requests()) {
        sends += request.path == "/transaction/send" ? 1 : 0;
    }
    EXPECT_EQ(sends, 1);
}

// Goes through the builders one by one: each row makes a call and states the contract type and the
// contract JSON the node should receive. A new builder needs a row here with its type number and
// expected members.
TEST_F(ChainFixture, EveryBuilderSendsItsContractType) {
    struct Case {
        const char* name;
        std::function<std::future<Dto::Transaction>(ZorvekProvider&)> call;
        int type;
        std::string contract;
    };
    // Shared by the two ITO rows, which capture a copy. The price 2.5 has an exact float form, so
    // it prints the same way on both sides.
    Dto::packInfo packs{"ZRV", std::vector<Dto::packs>{{1, 2.5f}}};
    // Freeze scales by precision: 1.5 ZRV becomes 1500000 with 6 digits, while 1.5 ZFX becomes
    // 150000000 with the 8 digits from the lookup, although a transfer of ZFX uses 6. Elsewhere
    // numbers stay unscaled: Buy sends 3.0 and SetITOPrices 2.5. Vote turns 2.5 into the whole
    // number 2, and Sell sends asset 5 as the text "5".
    const Case cases[] = {
        {"CreateAsset",
         [](ZorvekProvider& p) {
             // Values passed as nullopt have no member in the result, while the structures passed
             // as {} are written out in full with zeros and false. The supplies 10 and 100 go out
             // unscaled despite the precision of 6.
             return p.CreateAsset("Coin", "CN", "zrv1owner", 1, 6, std::nullopt, std::nullopt, 10, 100, 0, {},
                                  {}, std::nullopt, {}, {}, "ZRV");
         },
         1,
         R"({"name":"Coin","ticker":"CN","ownerAddress":"zrv1owner","precision":6,"initialSupply":10,"maxSupply":100,)"
         R"("type":0,"staking":{"type":0,"apr":0,"minEpochsToClaim":0,"minEpochsToUnstake":0,"minEpochsToWithdraw":0},)"
         R"("royalties":{"transferFixed":0,"marketPercentage":0,"marketFixed":0},"properties":{"canFreeze":false,)"
         R"("canWipe":false,"canPause":false,"canMint":false,"canBurn":false,"canChangeOwner":false,"canAddRoles":false},)"
         R"("attributes":{"isPaused":false,"isNFTMintStopped":false}})"},
        {"CreateValidator",
         [](ZorvekProvider& p) {
             // The logo is absent here and so has no member, while the given map becomes a JSON
             // object. The next row has it the other way round.
             return p.CreateValidator("zrv1s", 1, "v", "zrv1v", "zrv1r", "bls", true, 5, 0.5f, std::nullopt,
                                      std::map<std::string, std::string>{{"Site", "x"}}, "ZRV");
         },
         2,
         R"({"name":"v","address":"zrv1v","rewardAddress":"zrv1r","blsPublicKey":"bls","canDelegate":true,)"
         R"("maxDelegationAmount":5.0,"comission":0.5,"uris":{"Site":"x"}})"},
        {"ConfigValidator",
         [](ZorvekProvider& p) {
             return p.ConfigValidator("zrv1s", 1, "v", "zrv1r", "bls", false, 5, 0.5f, "logo", std::nullopt,
                                      "ZRV");
         },
         3,
         R"({"name":"v","rewardAddress":"zrv1r","blsPublicKey":"bls","canDelegate":false,"maxDelegationAmount":5.0,)"
         R"("comission":0.5,"logo":"logo"})"},
        {"Freeze", [](ZorvekProvider& p) { return p.Freeze("zrv1s", 1, 1.5f, "ZRV", "ZRV"); }, 4,
         R"({"amount":1500000,"kda":"ZRV"})"},
        {"Freeze of a token", [](ZorvekProvider& p) { return p.Freeze("zrv1s", 1, 1.5f, "ZFX", "ZRV"); }, 4,
         R"({"amount":150000000,"kda":"ZFX"})"},
        {"Unfreeze", [](ZorvekProvider& p) { return p.Unfreeze("zrv1s", 1, "b1", "ZRV", "ZRV"); }, 5,
         R"({"bucketID":"b1","kda":"ZRV"})"},
        {"DelegateValidator",
         [](ZorvekProvider& p) { return p.DelegateValidator("zrv1s", 1, "zrv1v", "b1", "ZRV"); }, 6,
         R"({"receiver":"zrv1v","bucketID":"b1"})"},
        {"UndelegateValidator",
         [](ZorvekProvider& p) { return p.UndelegateValidator("zrv1s", 1, "b1", "ZRV"); }, 7,
         R"({"bucketID":"b1"})"},
        {"Withdraw", [](ZorvekProvider& p) { return p.Withdraw("zrv1s", 1, "ZRV", "ZRV"); }, 8,
         R"({"kda":"ZRV"})"},
        {"Claim", [](ZorvekProvider& p) { return p.Claim("zrv1s", 1, 2, "id1", "ZRV"); }, 9,
         R"({"claimType":2,"id":"id1"})"},
        {"TriggerAsset",
         [](ZorvekProvider& p) {
             // The address map and the other nullopt argument vanish from the contract, but the
             // defaulted staking structure is still sent. The amount 2.5 is passed on as a
             // fraction.
             return p.TriggerAsset("zrv1s", 1, 0, "ZVQ", "zrv1r", 2.5f, std::nullopt, std::nullopt,
                                   "image/png", Dto::Role{"zrv1a", true, false}, {}, "ZRV");
         },
         11,
         R"({"triggerType":0,"assetID":"ZVQ","receiver":"zrv1r","amount":2.5,"mime":"image/png",)"
         R"("role":{"address":"zrv1a","hasRoleMint":true,"hasRoleSetITOPrices":false},)"
         R"("staking":{"type":0,"apr":0,"minEpochsToClaim":0,"minEpochsToUnstake":0,"minEpochsToWithdraw":0}})"},
        {"SetAccountName", [](ZorvekProvider& p) { return p.SetAccountName("zrv1s", 1, "me", "ZRV"); }, 12,
         R"({"name":"me"})"},
        {"Proposal",
         [](ZorvekProvider& p) {
             // The integer keys of the map become text, since JSON member names are strings.
             return p.Proposal("zrv1s", 1, std::map<std::int32_t, std::string>{{1, "x"}}, 10, "why", "ZRV");
         },
         13, R"({"parameter":{"1":"x"},"epochsDuration":10,"description":"why"})"},
        {"Vote", [](ZorvekProvider& p) { return p.Vote("zrv1s", 1, 2.5f, 4, 1, "ZRV"); }, 14,
         R"({"amount":2,"proposalID":4,"type":1})"},
        {"ConfigITO",
         [packs](ZorvekProvider& p) { return p.ConfigITO("zrv1s", 1, "zrv1r", "ZVQ", 100, 1, packs, "ZRV"); },
         15,
         R"({"receiverAddress":"zrv1r","kda":"ZVQ","maxAmount":100.0,"status":1,)"
         R"("packInfo":{"key":"ZRV","packs":[{"amount":1.0,"price":2.5}]}})"},
        {"SetITOPrices",
         [packs](ZorvekProvider& p) { return p.SetITOPrices("zrv1s", 1, "ZVQ", packs, "ZRV"); }, 16,
         R"({"kda":"ZVQ","packInfo":{"key":"ZRV","packs":[{"amount":1.0,"price":2.5}]}})"},
        {"Buy", [](ZorvekProvider& p) { return p.Buy("zrv1s", 1, 0, "o1", "ZRV", 3, "ZRV"); }, 17,
         R"({"buyType":0,"id":"o1","currencyId":"ZRV","amount":3.0})"},
        {"Sell", [](ZorvekProvider& p) { return p.Sell("zrv1s", 1, 0, "m1", 5, "ZRV", 100, 2, 1, "ZRV"); },
         18,
         R"({"marketType":0,"marketplaceId":"m1","assetId":"5","currencyId":"ZRV","price":2.0,"reservePrice":1.0,)"
         R"("endTime":100.0})"},
        {"CancelMarketOrder", [](ZorvekProvider& p) { return p.CancelMarketOrder("zrv1s", 1, "o1", "ZRV"); },
         19, R"({"orderId":"o1"})"},
        {"CreateMarketplace",
         [](ZorvekProvider& p) {
             // The third argument must not appear in the contract, and its value makes a leak easy
             // to spot in the comparison. ConfigMarketplace below is checked the same way.
             return p.CreateMarketplace("zrv1s", 1, "unused", "shop", "zrv1r", 1.5f, "ZRV");
         },
         20, R"({"name":"shop","referralAddress":"zrv1r","referralPercentage":1.5})"},
        {"ConfigMarketplace",
         [](ZorvekProvider& p) {
             return p.ConfigMarketplace("zrv1s", 1, "unused", "shop", "m1", 1.5f, "zrv1r", "ZRV");
         },
         21, R"({"name":"shop","marketID":"m1","referralAddress":"zrv1r","referralPercentage":1.5})"},
        {"UpdateAccountPermission",
         [](ZorvekProvider& p) {
             return p.UpdateAccountPermission(
                 "zrv1s", 1,
                 std::vector<Dto::AccPermission>{
                     {0, "owner", 1, "0", std::vector<Dto::AccKey>{{"zrv1k", 1}}}},
                 "ZRV");
         },
         22,
         R"({"permissions":[{"type":0,"permissionName":"owner","threshold":1,"operations":"0",)"
         R"("signers":[{"address":"zrv1k","weight":1}]}]})"},
    };
    for (const auto& c : cases) {
        // Waiting for the result before reading the log makes sure the last request belongs to
        // this row.
        c.call(*provider).get();
        Json request = LastRequest();
        EXPECT_EQ(request["type"], c.type) << c.name;
        // CreateAsset takes no separate sender; the owner address fills that role. The name is
        // wrapped in a string so that text is compared, not pointers.
        EXPECT_EQ(request["sender"], c.name == std::string("CreateAsset") ? "zrv1owner" : "zrv1s") << c.name;
        EXPECT_EQ(request["permID"], 0) << c.name;
        EXPECT_EQ(request["kdaFee"], "ZRV") << c.name;
        ASSERT_EQ(request["contracts"].size(), 1u) << c.name;
        // Parsing and dumping the expected text gives it the same formatting as the received one,
        // so only values and member order can differ.
        EXPECT_EQ(request["contracts"][0].dump(), Json::parse(c.contract).dump()) << c.name;
        // The singular name belongs to the raw data of a transaction; a request uses the plural
        // one.
        EXPECT_FALSE(request.contains("contract")) << c.name;
    }
}

// Follows a transfer from start to end: the node builds the transaction, Decode yields its hash,
// the wallet signs that hash, and Broadcast sends the signed result. The order matters, because
// the signature needs the hash and must be added before the broadcast.
TEST(ZorvekProvider, BuildsDecodesSignsAndBroadcastsATransfer) {
    Wallet wallet{std::string_view("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60")};
    const std::string hash = "5f1e8d3a92b4c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f";
    LoopbackServer server;
    std::string decodeBody;
    std::string broadcastBody;
    // The reply has a member the client does not know and lacks permissionId, bandwidthFee and
    // version, to test tolerant reading.
    server.Post("/transaction/send", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            Envelope(
                R"({"result":{"rawData":{"nonce":3,"sender":"AAEC","contract":[{"type":0,"parameter":{"k":1}}],)"
                R"("kAppFee":5,"unknownMember":true},"signature":[],"result":0,"resultCode":0,"receipts":[],"block":0}})"),
            "application/json");
    });
    // The captured strings are written on a server thread. The test reads them after the matching
    // call has returned its result, when the handler has finished writing.
    server.Post("/transaction/decode", [&](const httplib::Request& request, httplib::Response& response) {
        decodeBody = request.body;
        response.set_content(Envelope(R"({"tx":{"hash":")" + hash + R"(","nonce":3}})"), "application/json");
    });
    server.Post("/transaction/broadcast", [&](const httplib::Request& request, httplib::Response& response) {
        broadcastBody = request.body;
        response.set_content(Envelope(R"({"txCount":1,"txHash":")" + hash + R"("})"), "application/json");
    });
    server.Start();
    ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl()));

    Dto::Transaction tx =
        provider.Send(wallet.GetAccount().Address().Bech32(), 3, "zrv1r", 1, "ZRV", "ZRV").get();
    Dto::TransactionAPI decoded = provider.Decode(tx).get();
    // Has to be an ASSERT, since the next line dereferences the optional hash.
    ASSERT_EQ(decoded.Hash, hash);
    tx.AddSignature(wallet.SignHex(*decoded.Hash));
    Dto::BroadcastResult result = provider.Broadcast(tx).get();

    EXPECT_EQ(result.String(), R"({"txCount":1,"txHash":")" + hash + R"("})");
    // The unknown member is dropped and the three missing ones are written as 0. The signature
    // list is empty because Decode ran before the transaction was signed.
    const std::string expectedTx =
        R"({"rawData":{"nonce":3,"sender":"AAEC","contract":[{"type":0,"parameter":{"k":1}}],"permissionId":0,)"
        R"("kAppFee":5,"bandwidthFee":0,"version":0},"signature":[],"result":0,"resultCode":0,"receipts":[],"block":0})";
    EXPECT_EQ(decodeBody, expectedTx);
    Json broadcast = Json::parse(broadcastBody);
    // Broadcast wraps the transaction in an object under "tx", whereas Decode posts it bare.
    ASSERT_TRUE(broadcast.contains("tx"));
    ASSERT_EQ(broadcast["tx"]["signature"].size(), 1u);
    Bytes signature = Helper::JsonSerializerWrapper::FromJsonValue<Bytes>(broadcast["tx"]["signature"][0]);
    // The signature must hold over the bytes the hash stands for, not over its hexadecimal text.
    EXPECT_TRUE(Wallet::Verify(wallet.GetPublicKey(), StringExtensions::FromHex(hash), signature));
}

TEST(ZorvekProvider, AccountSyncCopiesBalanceAndNonceOrKeepsThemOnFailure) {
    LoopbackServer server;
    // Switches the server's answer between two calls; atomic because the test sets it while
    // handlers read it on another thread.
    std::atomic<bool> fail{false};
    server.Get(R"(/address/(.*))", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(fail ? Envelope("null", "down", "internal") : Envelope(AccountData),
                             "application/json");
    });
    server.Start();
    ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl()));
    Wallet wallet{std::string(64, '1')};
    auto account = wallet.GetAccount();
    account.Sync(provider).get();
    EXPECT_EQ(account.Nonce(), 7);
    EXPECT_EQ(account.Balance(), 2500000);
    EXPECT_EQ(server.Requests()[0].path, "/address/" + account.Address().Bech32());
    // Moves the local nonce from 7 to 8, so it differs from the server's. If the failed Sync below
    // overwrote it or reset it, the value would no longer be 8.
    account.IncrementNonce();
    fail = true;
    EXPECT_EQ(FailureOf(account.Sync(provider)), "Error when calling API : down: internal");
    EXPECT_EQ(account.Nonce(), 8);
    EXPECT_EQ(account.Balance(), 2500000);
}

// Checks that calls start without blocking, overlap one another, and are finished by the time the
// provider's destructor returns.
TEST(ZorvekProvider, RunsOperationsAtOnceAndConcurrently) {
    LoopbackServer server;
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    // Must be set before Start. Eight workers for four calls mean that the server is not what
    // limits the overlap.
    server.Server().new_task_queue = [] { return new httplib::ThreadPool(8); };
    server.Get(R"(/address/(.*))", [&](const httplib::Request&, httplib::Response& response) {
        int now = ++inside;
        int seen = mostInside;
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
        // this value is stored or another thread has recorded one at least as high. The weak form
        // may fail for no reason, which the loop also absorbs.
        while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
        }
        // Holds the request open long enough for others to arrive, and keeps the first future
        // unready while the test looks at it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        --inside;
        response.set_content(Envelope(AccountData), "application/json");
    });
    server.Start();
    std::vector<std::future<Dto::AccountDto>> futures;
    {
        ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl()));
        for (int i = 0; i < 4; ++i) {
            futures.push_back(provider.GetAccount("zrv1x" + std::to_string(i)));
        }
        // Returned at once: nothing has been answered yet.
        EXPECT_NE(futures[0].wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
    // The provider is gone, but what it started has completed.
    for (auto& future : futures) {
        // A zero wait just asks for the state, so this passes only if leaving the block above
        // waited for the calls.
        EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        EXPECT_EQ(future.get().Nonce, 7);
    }
    // Two at once already proves overlap; asking for four would depend on how the threads happen
    // to be scheduled.
    EXPECT_GE(mostInside.load(), 2);
}

TEST(ZorvekProvider, EscapesPathSegments) {
    LoopbackServer server;
    // httplib tries handlers in the order they were registered, so this one has to precede the
    // catch-all.
    server.Get(R"(/assets/(.*))", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Envelope(R"({"asset":{"precision":1}})"), "application/json");
    });
    // A request that slipped out of the assets path would land here, get a 404 without an envelope
    // and still be logged.
    server.Get(R"(/(.*))",
               [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.Start();
    ZorvekProvider provider(ConfigFor(server.BaseUrl(), server.BaseUrl()));
    // The id contains what could change the meaning of a URL: a parent step, slashes, a query mark
    // and a fragment mark. Sent raw, it would address another resource.
    EXPECT_EQ(provider.GetAsset("../address/x?y#z").get().Precision, 1);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // httplib records the path after decoding, so the id appears here in plain form. An unescaped
    // "?" would have cut the path off at "x".
    EXPECT_EQ(requests[0].path, "/assets/../address/x?y#z");
}

}  // namespace
