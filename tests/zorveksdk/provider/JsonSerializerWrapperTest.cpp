/*
 * Pins down the JSON the SDK exchanges with a node: how member names are written, what is left
 * out, how replies are read and how bad ones are refused. Requests are built as DTOs and compared
 * with the exact text they write. Replies go the other way through Deserialize, and several are
 * written again to show what survives the trip. The exact comparisons make declaration order in
 * the DTOs part of the contract, so moving a member breaks tests here.
 */
#include "zorveksdk/provider/Dto/APIResponseDto.h"
#include "zorveksdk/provider/Dto/AccountDataDto.h"
#include "zorveksdk/provider/Dto/BroadcastResult.h"
#include "zorveksdk/provider/Dto/CreateAssetContract.h"
#include "zorveksdk/provider/Dto/KDADataDto.h"
#include "zorveksdk/provider/Dto/ProposalContract.h"
#include "zorveksdk/provider/Dto/SendRequest.h"
#include "zorveksdk/provider/Dto/ToAmount.h"
#include "zorveksdk/provider/Dto/ToBoradcast.h"
#include "zorveksdk/provider/Dto/Transaction.h"
#include "zorveksdk/provider/Dto/TransactionAPIResult.h"
#include "zorveksdk/provider/Dto/TransactionResult.h"
#include "zorveksdk/provider/Dto/TransferContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace zorveksdk::provider::Dto;
using zorveksdk::Bytes;
using zorveksdk::provider::Helper::Json;
using zorveksdk::provider::Helper::JsonException;
using zorveksdk::provider::Helper::JsonSerializerWrapper;

TEST(JsonSerializerWrapper, CamelCasesDeclaredNames) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The leading run of capitals is lowered, except its last letter when a small letter follows,
    // since that one starts the next word: "KDAFee" gives "kdaFee" and "ABCdef" gives "abCdef". A
    // run that reaches the end is lowered whole, as in "URL". Capitals further on stay, so
    // "BucketID" becomes "bucketID".
    const Case cases[] = {
        {"TxHash", "txHash"},
        {"KDAFee", "kdaFee"},
        {"KAppFee", "kAppFee"},
        {"BucketID", "bucketID"},
        {"ID", "id"},
        {"Id", "id"},
        {"PermID", "permID"},
        {"ownerAddress", "ownerAddress"},
        {"URL", "url"},
        {"ChainId", "chainId"},
        {"A", "a"},
        {"", ""},
        {"ABCdef", "abCdef"},
        {"isNFTMintStopped", "isNFTMintStopped"},
        {"X1", "x1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonSerializerWrapper::CamelCase(c.name), c.expected) << c.name;
    }
}

// The DTOs hold addresses as plain text and write them unchecked, so a short made-up text is
// enough here.
std::string Sender() {
    return "zrv1sender";
}
std::string Receiver() {
    return "zrv1receiver";
}

TEST(JsonSerializerWrapper, WritesTheTransferRequestInDeclarationOrder) {
    SendRequest request;
    request.Type = TXContract_ContractType::TXContract_TransferContractType;
    request.Sender = Sender();
    request.Nonce = 7;
    // Byte strings are written as base64: the bytes of "abc" become "YWJj".
    request.Data = std::vector<Bytes>{Bytes{'a', 'b', 'c'}};
    // The list holds contracts by their base type, yet each entry must be written with the members
    // of the actual contract, here receiver, amount and kda.
    request.Contracts = std::vector<std::shared_ptr<IContract>>{
        std::make_shared<TransferContract>(Receiver(), 16600000000, "ZVQ-2U7V")};
    request.KdaFee = "ZVQ-2U7V";
    EXPECT_EQ(
        request.String(),
        R"({"type":0,"sender":"zrv1sender","nonce":7,"permID":0,"data":["YWJj"],)"
        R"("contracts":[{"receiver":"zrv1receiver","amount":16600000000,"kda":"ZVQ-2U7V"}],"kdaFee":"ZVQ-2U7V"})");
}

TEST(JsonSerializerWrapper, LeavesNullMembersOut) {
    // Numbers and enums have no null state, so they appear as 0 even when nobody set them; unset
    // texts and lists disappear altogether.
    SendRequest request;
    EXPECT_EQ(request.String(), R"({"type":0,"nonce":0,"permID":0})");
    TransferContract contract;
    contract.Amount = 5;
    EXPECT_EQ(JsonSerializerWrapper::Serialize(contract), R"({"amount":5})");
}

TEST(JsonSerializerWrapper, FreshTransactionWritesEmptyListsNotNull) {
    Transaction transaction;
    // The signature and receipt lists exist from the start and are written as [], while the raw
    // data is still null and is left out.
    EXPECT_EQ(transaction.String(), R"({"signature":[],"result":0,"resultCode":0,"receipts":[],"block":0})");
}

TEST(JsonSerializerWrapper, AddSignatureAppendsDecodedBytes) {
    Transaction transaction;
    // 128 hex digits are 64 bytes, the length of an Ed25519 signature; each pair "aa" becomes
    // 0xAA.
    std::string signature(128, 'a');
    transaction.AddSignature(signature);
    ASSERT_EQ(transaction.Signature.size(), 1u);
    EXPECT_EQ(transaction.Signature[0], Bytes(64, 0xAA));
    // The overload for bytes takes them as they are and does not check their length.
    transaction.AddSignature(Bytes{1, 2});
    EXPECT_EQ(transaction.Signature.size(), 2u);
    EXPECT_THROW(transaction.AddSignature(std::string("abc")), std::invalid_argument);
    EXPECT_THROW(transaction.AddSignature(std::string("zz")), std::invalid_argument);
    // The text is decoded before anything is appended, so a refused signature leaves the list as
    // it was.
    EXPECT_EQ(transaction.Signature.size(), 2u);
}

TEST(JsonSerializerWrapper, WritesEnumsAsIntegersFloatsShortestAndMapKeysAsTheyAre) {
    CreateAssetContract contract;
    contract.Name = "Coin";
    contract.Uris = std::map<std::string, std::string>{{"Website", "https://x"}};
    contract.roles = std::vector<Role>{Role{"zrv1a", true, false}};
    Json json = JsonSerializerWrapper::ToJsonValue(contract);
    // "Website" keeps its capital because map keys are data; camel case applies to the names of
    // declared members.
    EXPECT_EQ(json["uris"].dump(), R"({"Website":"https://x"})");
    EXPECT_EQ(json["roles"].dump(),
              R"([{"address":"zrv1a","hasRoleMint":true,"hasRoleSetITOPrices":false}])");
    // Staking was never set, yet it is written with zeros, while the unset ticker is missing.
    EXPECT_EQ(json["staking"].dump(),
              R"({"type":0,"apr":0,"minEpochsToClaim":0,"minEpochsToUnstake":0,"minEpochsToWithdraw":0})");
    EXPECT_FALSE(json.contains("ticker"));

    // JSON keys are text, so the integer key 3 is written as "3".
    ProposalContract proposal({{{3, "x"}}}, 10, "d");
    EXPECT_EQ(JsonSerializerWrapper::Serialize(proposal),
              R"({"parameter":{"3":"x"},"epochsDuration":10,"description":"d"})");

    // The shortest digits that identify the float are written. Widened to double first, 0.1f would
    // come out as 0.10000000149011612.
    ToAmount amount{"zrv1b", 0.1f};
    EXPECT_EQ(JsonSerializerWrapper::Serialize(amount), R"({"to":"zrv1b","amount":0.1})");
}

TEST(JsonSerializerWrapper, DictionaryKeysKeepTheirCaseThroughAReadAndAWrite) {
    // Token ids, an NFT's collection/nonce id and an address: data, not member names.
    for (const char* key : {"ZVQ-2U7V", "RUXO-3B8K", "ZRV", "KFI-NFT/12", "Website",
                            "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw"}) {
        SCOPED_TRACE(key);
        // The members stand in the order the writer uses and none is null, so the text written
        // after reading can be compared whole.
        const std::string account =
            std::string(R"({"address":"zrv1a","nonce":1,"balance":2,"frozenBalance":0,)") +
            R"("allowance":0,"assets":{")" + key +
            R"(":{"assetId":"ZVQ-2U7V","assetType":0,"balance":5,"precision":8,)" +
            R"("frozenBalance":0,"unfrozenBalance":0}}})";
        const auto read = JsonSerializerWrapper::Deserialize<AccountDto>(account);
        ASSERT_TRUE(read.Assets.has_value());
        // The lookup uses the key exactly as sent; a key put into camel case on reading would not
        // be found.
        EXPECT_EQ(read.Assets->count(key), 1u);
        EXPECT_EQ(read.String(), account);
    }
}

TEST(JsonSerializerWrapper, RefusesNonFiniteNumbers) {
    // JSON has no notation for NaN, so writing must fail rather than send text a node cannot
    // parse.
    ToAmount amount{"zrv1b", std::numeric_limits<float>::quiet_NaN()};
    EXPECT_THROW(JsonSerializerWrapper::Serialize(amount), JsonException);
}

TEST(JsonSerializerWrapper, ReadsNamesIgnoringCaseAndSkipsNullsAndUnknownMembers) {
    // "txhash" sets the hash and the later "TxHash" is null. A null is skipped and does not clear
    // the member, so "ab" remains. The unknown member is passed over with everything nested in it.
    auto result = JsonSerializerWrapper::Deserialize<BroadcastResult>(
        R"({"TXCOUNT":3,"txhash":"ab","unknown":{"deep":[1,2]},"TxHash":null})");
    EXPECT_EQ(result.TxCount, 3);
    EXPECT_EQ(result.TxHash, "ab");
    EXPECT_EQ(result.String(), R"({"txCount":3,"txHash":"ab"})");
}

TEST(JsonSerializerWrapper, KeepsContractEntriesOfANodeReplyUnchanged) {
    // The nonce is 2^64 - 1, which neither a signed integer nor a double could hold exactly. In
    // the contract entry "b" stands before "a" and a null sits in a list, to show that its order
    // and content stay untouched.
    const std::string reply =
        R"({"data":{"result":{"rawData":{"nonce":18446744073709551615,"sender":"AAEC","contract":)"
        R"([{"type":0,"parameter":{"amount":-12,"nested":{"b":[true,null,"x"],"a":1}}}],"permissionId":1,)"
        R"("data":["YWJj"],"kAppFee":10,"bandwidthFee":20,"version":1,"chainId":"MTA4","kdaFee":{"kda":"ZVQ","amount":3},)"
        R"("extra":"dropped"},"signature":[],"result":0,"resultCode":0,"receipts":[{"data":["AQ=="]}],"block":9}},)"
        R"("error":"","code":"successful"})";
    auto envelope = JsonSerializerWrapper::Deserialize<APIResponseDto<TransactionResult>>(reply);
    // Each level may be null, so the chain is tested before the lines below dereference it.
    ASSERT_TRUE(envelope.Data && envelope.Data->Result && envelope.Data->Result->RawData);
    const auto& raw = *envelope.Data->Result->RawData;
    EXPECT_EQ(raw.Nonce, 18446744073709551615ull);
    // "AAEC" is base64 for the bytes 0, 1, 2.
    EXPECT_EQ(raw.Sender, (Bytes{0, 1, 2}));
    ASSERT_TRUE(raw.KDAFee);
    EXPECT_EQ(raw.KDAFee->KDA, "ZVQ");
    // Only "extra" is gone, because the raw data declares no such member; the contract entry comes
    // back as it was sent.
    EXPECT_EQ(
        envelope.Data->Result->String(),
        R"({"rawData":{"nonce":18446744073709551615,"sender":"AAEC","contract":)"
        R"([{"type":0,"parameter":{"amount":-12,"nested":{"b":[true,null,"x"],"a":1}}}],"permissionId":1,)"
        R"("data":["YWJj"],"kAppFee":10,"bandwidthFee":20,"version":1,"chainId":"MTA4","kdaFee":{"kda":"ZVQ","amount":3}},)"
        R"("signature":[],"result":0,"resultCode":0,"receipts":[{"data":["AQ=="]}],"block":9})");

    ToBoradcast broadcast{envelope.Data->Result};
    // rfind with position 0 matches at the start only, so this is a test for the prefix: the same
    // transaction, wrapped in "tx".
    EXPECT_EQ(broadcast.String().rfind(R"({"tx":{"rawData":{"nonce":18446744073709551615,)", 0), 0u);
}

TEST(JsonSerializerWrapper, ReadsDecodedTransactionContractsAsRawEntries) {
    // The contracts and receipts have no fixed shape here, so both are kept as raw JSON and handed
    // back unchanged.
    auto result = JsonSerializerWrapper::Deserialize<TransactionAPIResult>(
        R"({"tx":{"hash":"00ff","contracts":[{"type":0,"parameter":{"x":1}}],"receipts":{"r":[1,{"a":2}]}}})");
    ASSERT_TRUE(result.Tx && result.Tx->Contracts);
    ASSERT_EQ(result.Tx->Contracts->size(), 1u);
    EXPECT_EQ((*result.Tx->Contracts)[0]->ToJson().dump(), R"({"type":0,"parameter":{"x":1}})");
    // The output follows declaration order, not the order of the reply: receipts now stand before
    // contracts, and numbers missing from the reply are written as 0.
    EXPECT_EQ(
        result.Tx->String(),
        R"({"hash":"00ff","blockNum":0,"nonce":0,"permissionID":0,"timestamp":0,"kAppFee":0,)"
        R"("bandwidthFee":0,"version":0,"receipts":{"r":[1,{"a":2}]},"contracts":[{"type":0,"parameter":{"x":1}}]})");
}

TEST(JsonSerializerWrapper, ReadsAccountsAndAssets) {
    // The reply leaves out many members, such as frozenBalance; a missing member is no error.
    auto account = JsonSerializerWrapper::Deserialize<AccountDataDto>(
        R"({"account":{"address":"zrv1x","nonce":4,"balance":1500000,"assets":{"ZVQ-2U7V":{"assetId":"ZVQ-2U7V",)"
        R"("balance":12,"precision":8,"buckets":[{"id":"b1","stakedAt":5}]}}}})");
    ASSERT_TRUE(account.Account);
    EXPECT_EQ(account.Account->Nonce, 4);
    EXPECT_EQ(account.Account->Balance, 1500000);
    ASSERT_TRUE(account.Account->Assets);
    const auto& asset = account.Account->Assets->at("ZVQ-2U7V");
    EXPECT_EQ(asset.Precision, 8);
    ASSERT_TRUE(asset.Buckets);
    EXPECT_EQ((*asset.Buckets)[0].Id, "b1");

    // "assetID" and "precision" show a reply naming its members in its own mix of case.
    auto kda = JsonSerializerWrapper::Deserialize<KDADataDto>(
        R"({"asset":{"assetID":"X","precision":3,"hidden":true}})");
    ASSERT_TRUE(kda.Asset);
    EXPECT_EQ(kda.Asset->Precision, 3);
    EXPECT_TRUE(kda.Asset->Hidden);
}

TEST(JsonSerializerWrapper, RefusesTextsThatDoNotFit) {
    // Each text breaks one rule: empty input, a gateway's HTML page, a text or fraction where an
    // integer belongs, one more than the int64 maximum, a number for a text, a list for an object,
    // and a missing closing brace.
    const char* bad[] = {
        "",
        "<html><body>502 Bad Gateway</body></html>",
        R"({"txCount":"three"})",
        R"({"txCount":1.5})",
        R"({"txCount":9223372036854775808})",
        R"({"txHash":5})",
        R"([1,2])",
        R"({"txCount":1)",
    };
    for (const char* text : bad) {
        EXPECT_THROW(JsonSerializerWrapper::Deserialize<BroadcastResult>(text), JsonException) << text;
    }
    EXPECT_THROW(JsonSerializerWrapper::Deserialize<Transaction_Raw>(R"({"sender":"not base64!"})"),
                 JsonException);
    // The version is an unsigned 32-bit number: -1 lies just below its range and 4294967296, which
    // is 2^32, just above. Both must be refused and not wrapped around.
    EXPECT_THROW(JsonSerializerWrapper::Deserialize<Transaction_Raw>(R"({"version":-1})"), JsonException);
    EXPECT_THROW(JsonSerializerWrapper::Deserialize<Transaction_Raw>(R"({"version":4294967296})"),
                 JsonException);
}

TEST(JsonSerializerWrapper, RefusesDeepNestingAndNullText) {
    // A reader that recursed for each bracket without a limit could run out of stack on this text,
    // which no catch block can handle.
    std::string deep(100000, '[');
    EXPECT_THROW(JsonSerializerWrapper::Parse(deep), JsonException);
    std::string nested = std::string(200, '[') + std::string(200, ']');
    // The 200 levels here are closed properly and must still be read, so a depth limit may not be
    // set below that.
    EXPECT_NO_THROW(JsonSerializerWrapper::Parse(nested));
    // The null has to be noticed before the text is measured or parsed, and it is reported as
    // std::invalid_argument with "json" in the message.
    const char* nullText = nullptr;
    try {
        JsonSerializerWrapper::Deserialize<BroadcastResult>(nullText);
        FAIL() << "a null text must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("json"), std::string::npos);
    }
}

// The path in the message grows with the depth of the read: a dot before a member or map key, an
// index in brackets for a list. For "A" and its first bucket this gives
// account.assets.A.buckets[0].balance. The whole message is compared, so a change of its wording
// has to be made here too.
TEST(JsonSerializerWrapper, ErrorNamesWhereTheValueSits) {
    try {
        JsonSerializerWrapper::Deserialize<AccountDataDto>(
            R"({"account":{"assets":{"A":{"buckets":[{"balance":"x"}]}}}})");
        FAIL() << "a text balance must be refused";
    } catch (const JsonException& error) {
        EXPECT_STREQ(error.what(),
                     "JSON value at account.assets.A.buckets[0].balance is a text, expected an integer from "
                     "-9223372036854775808 to 9223372036854775807");
    }
}

}  // namespace
