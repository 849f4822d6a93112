// The node and API replies as the chain client library reads them: every call of a shop purchase
// goes through zorveksdk's records and JSON rules, as the game does it.

#include "LocalnetFixture.h"

#include "zorveksdk/provider/APIException.h"
#include "zorveksdk/provider/Dto/APIResponseDto.h"
#include "zorveksdk/provider/Dto/AccountDataDto.h"
#include "zorveksdk/provider/Dto/BroadcastResult.h"
#include "zorveksdk/provider/Dto/KDADataDto.h"
#include "zorveksdk/provider/Dto/SendRequest.h"
#include "zorveksdk/provider/Dto/ToBoradcast.h"
#include "zorveksdk/provider/Dto/Transaction.h"
#include "zorveksdk/provider/Dto/TransactionAPIResult.h"
#include "zorveksdk/provider/Dto/TransactionResult.h"
#include "zorveksdk/provider/Dto/TransferContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

namespace Brisko::Localnet::Testing {
namespace {

namespace Dto = zorveksdk::provider::Dto;
using zorveksdk::provider::Helper::JsonSerializerWrapper;

// Unwraps a reply the way the library does: EnsureSuccessStatusCode throws APIException when the
// envelope reports a refusal. Missing data on a successful reply is recorded as a test failure and
// replaced by an empty T, so T must be default constructible.
template <class T>
T ReadData(const HttpResult& result) {
    auto envelope = JsonSerializerWrapper::Deserialize<Dto::APIResponseDto<T>>(result.body);
    envelope.EnsureSuccessStatusCode();
    EXPECT_TRUE(envelope.Data.has_value()) << result.body;
    return envelope.Data.value_or(T{});
}

using ClientLibrary = LocalnetTest;

// Each step feeds the next: the account supplies the nonce for send, send returns the transaction
// to decode, decode gives the hash to sign, and the broadcast result gives the text from which the
// shop's hash is cut.
TEST_F(ClientLibrary, AShopPaymentThroughTheLibraryRecords) {
    TestKey player;
    ASSERT_TRUE(_server->Admin().Mint(player.address, "ZVQ-2U7V", "200").ok);

    Dto::KDADto asset = ReadData<Dto::KDADataDto>(ApiGet("/assets/ZVQ-2U7V")).Asset.value();
    EXPECT_EQ(asset.Precision, 8);
    Dto::AccountDto account =
        ReadData<Dto::AccountDataDto>(ApiGet("/address/" + player.address)).Account.value();
    EXPECT_EQ(account.Nonce, 0);
    EXPECT_EQ(account.Assets.value().at("ZVQ-2U7V").Balance, 200 * 100'000'000LL);

    const std::string message = "Corvalo Brisko Shop: 166 ZVQ-2U7V";
    Dto::SendRequest request;
    request.Type = Dto::TXContract_ContractType::TXContract_TransferContractType;
    request.Sender = player.address;
    request.Nonce = account.Nonce;
    // The message is passed as raw bytes and must come back from decode as the same readable text,
    // so both the library's encoding and the node's decoding are covered.
    request.Data = std::vector<zorveksdk::Bytes>{zorveksdk::Bytes(message.begin(), message.end())};
    // 16,600,000,000 smallest units is 166 ZVQ at precision 8.
    request.Contracts = std::vector<std::shared_ptr<Dto::IContract>>{
        std::make_shared<Dto::TransferContract>(_shop.address, 16'600'000'000, "ZVQ-2U7V")};
    request.KdaFee = "ZVQ-2U7V";
    Dto::Transaction tx = ReadData<Dto::TransactionResult>(
                              NodePost("/transaction/send", JsonSerializerWrapper::Serialize(request)))
                              .Result.value();
    EXPECT_TRUE(tx.Signature.empty());

    Dto::TransactionAPI decoded = ReadData<Dto::TransactionAPIResult>(
                                      NodePost("/transaction/decode", JsonSerializerWrapper::Serialize(tx)))
                                      .Tx.value();
    const std::string hash = decoded.Hash.value();
    ASSERT_EQ(hash.size(), 64u);
    EXPECT_EQ(decoded.Sender, player.address);
    EXPECT_EQ(decoded.Data.value(), std::vector<std::string>{message});

    // The library takes the signature as hex, while the transactions in JSON carry it as base64.
    // Signing has to wait for decode, because the hash is not known earlier.
    tx.AddSignature(player.SignHashHex(hash));
    Dto::ToBoradcast body;
    body.Tx = tx;
    Dto::BroadcastResult result = ReadData<Dto::BroadcastResult>(
        NodePost("/transaction/broadcast", JsonSerializerWrapper::Serialize(body)));
    EXPECT_EQ(result.TxCount, 1);
    EXPECT_EQ(result.TxHash, hash);

    // The game takes the hash from the text form: the second comma-separated piece, from its
    // eleventh character on, 64 characters.
    const std::string text = result.String();
    // Everything after the first comma is kept, and the fixed offset then skips the ten characters
    // before the hash. A change to the names, order or spacing in the text form would shift the
    // cut and yield a wrong hash.
    const std::string piece = text.substr(text.find(',') + 1);
    EXPECT_EQ(piece.substr(10, 64), hash) << text;
    EXPECT_EQ(Game("pms_AH.php", {{"hash", piece.substr(10, 64)}, {"get", "525"}}), "success");

    // The minted 200 ZVQ split into 166 for the shop and 34 for the fee, leaving the player with
    // 0.
    EXPECT_EQ(_server->Admin().Balance(_shop.address, "ZVQ-2U7V"), 16'600'000'000);
    EXPECT_EQ(_server->Admin().Balance(player.address, "ZVQ-2U7V"), 0);
    EXPECT_EQ(ReadData<Dto::AccountDataDto>(ApiGet("/address/" + player.address)).Account.value().Nonce, 1);
}

TEST_F(ClientLibrary, RefusalsReachTheLibraryAsApiErrors) {
    TestKey player;
    Dto::SendRequest request;
    request.Sender = player.address;
    // The account is new and its nonce is 0, so 5 is wrong. The other fields must remain
    // acceptable, otherwise the reply would be invalid_request and not the invalid_nonce looked
    // for below.
    request.Nonce = 5;
    request.Contracts = std::vector<std::shared_ptr<Dto::IContract>>{
        std::make_shared<Dto::TransferContract>(_shop.address, 1, "ZVQ-2U7V")};
    request.KdaFee = "ZVQ-2U7V";
    HttpResult reply = NodePost("/transaction/send", JsonSerializerWrapper::Serialize(request));
    // A try block is used here because the exception's text must be inspected: it has to carry the
    // node's error code. FAIL marks the case where nothing was thrown.
    try {
        ReadData<Dto::TransactionResult>(reply);
        FAIL() << "a wrong nonce must be refused";
    } catch (const zorveksdk::provider::APIException& e) {
        EXPECT_NE(std::string(e.what()).find("invalid_nonce"), std::string::npos) << e.what();
    }
    // An unknown asset reaches the caller as the same exception type, so one handler covers
    // refusals from both the node and the API.
    EXPECT_THROW(ReadData<Dto::KDADataDto>(ApiGet("/assets/NOPE")), zorveksdk::provider::APIException);
}

}  // namespace
}  // namespace Brisko::Localnet::Testing
