/*
 * Offers the chain's operations as calls that return a future at once, while the work runs on a
 * pool of worker threads. Most operations describe one contract and yield a Dto::Transaction;
 * Broadcast takes such a transaction and yields a separate result, so preparing and submitting are
 * two steps for the caller. BuildRequest gathers contracts, sender, nonce, message and fee into
 * the SendRequest that PrepareTransaction accepts, and ReadReply turns a reply body into its
 * payload or an exception. Running operations share the two HTTP clients, which therefore have to
 * outlive the pool.
 */
#pragma once
// The door to the chain: the API client (accounts, assets) and the node client (prepare, decode,
// broadcast), both owned here. Operations run on the provider's worker threads; several may run at
// once. Destroying the provider waits for the operations it started.

#include "zorveksdk/core/Bytes.h"
#include "zorveksdk/provider/Dto/APIResponseDto.h"
#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/SendRequest.h"
#include "zorveksdk/provider/Dto/TXContract_ContractType.h"
#include "zorveksdk/provider/Dto/ToAmount.h"
#include "zorveksdk/provider/Helper/JsonException.h"
#include "zorveksdk/provider/HttpClient.h"
#include "zorveksdk/provider/IZorvekProvider.h"
#include "zorveksdk/provider/NetworkConfig.h"
#include "zorveksdk/provider/TaskPool.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorveksdk::provider {

// The static helpers use no provider state, so they can be called without an instance and without
// a network. ScaleAmount shows the ranges to keep in mind: 1.5 at precision 6 gives 1500000, while
// 10 at precision 18 would be 10^19, above the 64-bit limit of about 9.22 x 10^18, and throws
// std::overflow_error.
class ZorvekProvider : public IZorvekProvider {
public:
    // The upper bound is inclusive: a request with 20 contracts is accepted, while 21, like an
    // empty list, ends in ContractsSizeException.
    static constexpr std::size_t MaxContracts = 20;
    static constexpr std::size_t WorkerThreads = 4;

    // Without a configuration the clients have no base address and every call fails.
    explicit ZorvekProvider(std::optional<NetworkConfig> config);
    ~ZorvekProvider() override;

    // Arguments are taken by value throughout the asynchronous calls because the work may still be
    // running after the caller's own strings have gone out of scope.
    std::future<Dto::AccountDto> GetAccount(std::string address) override;
    std::future<Dto::KDADto> GetAsset(std::string assetID) override;
    std::future<Dto::TransactionAPI> Decode(Dto::Transaction transaction) override;
    std::future<Dto::BroadcastResult> Broadcast(Dto::Transaction transaction) override;

    // The future holds a Transaction, not a BroadcastResult, so getting it does not tell the
    // caller that the chain has accepted anything. A float holds every whole number exactly up to
    // 16777216 (2^24), which bounds the amounts that arrive here unchanged.
    std::future<Dto::Transaction> Send(std::string fromAddr, std::int64_t nonce, std::string toAddr,
                                       float amount, std::string kda, std::string kdaFee) override;
    // The message stands before kda here, but last in MultiTransfer. All three trailing arguments
    // are std::string, so a swapped order still compiles.
    std::future<Dto::Transaction> SendWithMessage(std::string fromAddr, std::int64_t nonce,
                                                  std::string toAddr, float amount, std::string message,
                                                  std::string kda, std::string kdaFee) override;
    // The owner stands where the other operations take fromAddr. Supplies are 64-bit integers, not
    // float amounts, so a fraction cannot be expressed in them. An absent roles list and an empty
    // one are distinct values.
    std::future<Dto::Transaction> CreateAsset(Text name, Text ticker, std::string owner, std::int64_t nonce,
                                              std::int32_t precision, TextMap uris, Text logo,
                                              std::int64_t initialSupply, std::int64_t maxSupply,
                                              std::int32_t type, Dto::StakingObject staking,
                                              Dto::Royaltiesobject royalties,
                                              std::optional<std::vector<Dto::Role>> roles,
                                              Dto::Propertiesobject properties,
                                              Dto::Attributesobject attributes, std::string kdaFee) override;
    std::future<Dto::Transaction> CreateValidator(std::string fromAddr, std::int64_t nonce, Text name,
                                                  Text address, Text rewardAddress, Text blsPublicKey,
                                                  bool canDelegate, float maxDelegationAmount,
                                                  float comission, Text logo, TextMap uris,
                                                  std::string kdaFee) override;
    // Unlike CreateValidator, this has no address parameter, so the third Text is the public key
    // instead of the reward address. Arguments copied from one call to the other shift by one
    // place without a compile error.
    std::future<Dto::Transaction> ConfigValidator(std::string fromAddr, std::int64_t nonce, Text name,
                                                  Text rewardAddress, Text blsPublicKey, bool canDelegate,
                                                  float maxDelegationAmount, float comission, Text logo,
                                                  TextMap uris, std::string kdaFee) override;
    std::future<Dto::Transaction> Freeze(std::string fromAddr, std::int64_t nonce, float amount,
                                         std::string kda, std::string kdaFee) override;
    // A bucket is named here instead of an amount, so the signature offers no way to ask for part
    // of one.
    std::future<Dto::Transaction> Unfreeze(std::string fromAddr, std::int64_t nonce, Text bucketID,
                                           std::string kda, std::string kdaFee) override;
    std::future<Dto::Transaction> DelegateValidator(std::string fromAddr, std::int64_t nonce, Text receiver,
                                                    Text bucketID, std::string kdaFee) override;
    std::future<Dto::Transaction> UndelegateValidator(std::string fromAddr, std::int64_t nonce, Text bucketID,
                                                      std::string kdaFee) override;
    std::future<Dto::Transaction> Withdraw(std::string fromAddr, std::int64_t nonce, std::string kda,
                                           std::string kdaFee) override;
    std::future<Dto::Transaction> Claim(std::string fromAddr, std::int64_t nonce, std::int32_t claimType,
                                        Text id, std::string kdaFee) override;
    std::future<Dto::Transaction> Unjail(std::string fromAddr, std::int64_t nonce,
                                         std::string kdaFee) override;
    std::future<Dto::Transaction> TriggerAsset(std::string fromAddr, std::int64_t nonce,
                                               std::int32_t triggerType, Text assetID, Text receiver,
                                               float amount, TextMap uris, Text logo, Text mime,
                                               std::optional<Dto::Role> role, Dto::StakingObject staking,
                                               std::string kdaFee) override;
    std::future<Dto::Transaction> SetAccountName(std::string fromAddr, std::int64_t nonce, Text name,
                                                 std::string kdaFee) override;
    // The map allows one value per parameter number and iterates in ascending key order, whatever
    // order the caller filled it in.
    std::future<Dto::Transaction> Proposal(std::string fromAddr, std::int64_t nonce,
                                           std::optional<std::map<std::int32_t, std::string>> parameter,
                                           std::int64_t ePochsDuration, Text description,
                                           std::string kdaFee) override;
    std::future<Dto::Transaction> Vote(std::string fromAddr, std::int64_t nonce, float amount,
                                       std::int64_t proposalID, std::int32_t type,
                                       std::string kdaFee) override;
    std::future<Dto::Transaction> ConfigITO(std::string fromAddr, std::int64_t nonce, Text receiverAddress,
                                            Text kda, float maxAmount, std::int32_t status,
                                            Dto::packInfo packInfo, std::string kdaFee) override;
    std::future<Dto::Transaction> SetITOPrices(std::string fromAddr, std::int64_t nonce, Text kda,
                                               Dto::packInfo packInfo, std::string kdaFee) override;
    std::future<Dto::Transaction> Buy(std::string fromAddr, std::int64_t nonce, std::int32_t buyType, Text id,
                                      Text currencyId, float amount, std::string kdaFee) override;
    std::future<Dto::Transaction> Sell(std::string fromAddr, std::int64_t nonce, std::int32_t marketType,
                                       Text marketplaceId, float assetId, Text currencyId, float endTime,
                                       float price, float reservePrice, std::string kdaFee) override;
    std::future<Dto::Transaction> CancelMarketOrder(std::string fromAddr, std::int64_t nonce, Text orderId,
                                                    std::string kdaFee) override;
    std::future<Dto::Transaction> CreateMarketplace(std::string fromAddr, std::int64_t nonce, std::string kda,
                                                    Text name, Text referralAddress, float referralPercentage,
                                                    std::string kdaFee) override;
    // The argument order differs from CreateMarketplace: the Text after the name is the market ID
    // here and the referral address there, and here the referral address follows the percentage.
    // Both are Text, so the compiler cannot catch a mix-up.
    std::future<Dto::Transaction> ConfigMarketplace(std::string fromAddr, std::int64_t nonce, std::string kda,
                                                    Text name, Text marketID, float referralPercentage,
                                                    Text referralAddress, std::string kdaFee) override;
    std::future<Dto::Transaction> UpdateAccountPermission(
        std::string fromAddr, std::int64_t nonce, std::optional<std::vector<Dto::AccPermission>> permission,
        std::string kdaFee) override;

    // Not part of IZorvekProvider, as the missing override shows, so callers need the concrete
    // class to reach it; the same holds for PrepareTransaction.
    std::future<Dto::Transaction> MultiTransfer(std::string fromAddr, std::int64_t nonce, std::string kda,
                                                std::vector<Dto::ToAmount> values, std::string kdaFee,
                                                std::string message);
    std::future<Dto::Transaction> PrepareTransaction(Dto::SendRequest request);

    // 1 to 20 contracts, or ContractsSizeException. The message goes into Data only when it has at
    // least one element.
    static Dto::SendRequest BuildRequest(Dto::TXContract_ContractType cType, std::string fromAddress,
                                         std::int64_t nonce,
                                         std::vector<std::shared_ptr<Dto::IContract>> contracts,
                                         std::optional<std::vector<Bytes>> message, std::string kdaFee);

    // amount x 10^precision, rounded to the nearest integer with ties to even. std::out_of_range for
    // a precision outside 0..18, std::overflow_error when the result does not fit 64 bits.
    static std::int64_t ScaleAmount(float amount, std::int64_t precision);
    // Nearest integer, ties to even; std::overflow_error when it does not fit 64 bits.
    static std::int64_t RoundAmount(double amount);

    // Reads a reply body as the envelope of T and checks it: Helper::JsonException when it is not
    // such JSON or has no data, APIException when the envelope reports a failure.
    template <class T>
    static T ReadReply(std::string_view body) {
        auto envelope = Helper::JsonSerializerWrapper::Deserialize<Dto::APIResponseDto<T>>(body);
        // Runs before the data check so that a failure envelope without data is reported as the
        // APIException it describes, not as a reply that lacks data.
        envelope.EnsureSuccessStatusCode();
        // Tests whether data is present, not what it holds, so a payload with only zero or empty
        // fields still passes. The check also has to precede the dereference below.
        if (!envelope.Data) {
            throw Helper::JsonException("The reply has no data");
        }
        // Moves the payload out instead of copying it; the envelope is local and nothing reads it
        // afterwards.
        return std::move(*envelope.Data);
    }

private:
    // Produces the list of byte strings that BuildRequest takes as its message.
    static std::vector<Bytes> EncodeMessage(std::string_view message);

    // The Now methods return the value itself and block until they have it. Code already on a
    // worker should call these instead of waiting for a future from the same pool: if every worker
    // waited that way, the queued operation they need could never start. They take references, so
    // the arguments must stay alive until the call returns.
    Dto::AccountDto GetAccountNow(const std::string& address) const;
    Dto::KDADto GetAssetNow(const std::string& assetID) const;
    Dto::Transaction PrepareTransactionNow(const Dto::SendRequest& request) const;
    Dto::TransactionAPI DecodeNow(const Dto::Transaction& transaction) const;
    Dto::BroadcastResult BroadcastNow(const Dto::Transaction& transaction) const;
    Dto::Transaction MultiTransferNow(const std::string& fromAddr, std::int64_t nonce, const std::string& kda,
                                      const std::vector<Dto::ToAmount>& values, const std::string& kdaFee,
                                      const std::string& message) const;
    // One contract of the given type, no message.
    std::future<Dto::Transaction> BuildOne(Dto::TXContract_ContractType cType, std::string fromAddr,
                                           std::int64_t nonce, std::shared_ptr<Dto::IContract> contract,
                                           std::string kdaFee);

    // The Now methods are const, so they can call only const members of the clients; keep it that
    // way, since several workers may use one client at the same time.
    HttpClient _nodeClient;
    HttpClient _apiClient;
    // Declared last so it is destroyed first: workers finish while the clients still exist.
    TaskPool _pool;
};

}  // namespace zorveksdk::provider
