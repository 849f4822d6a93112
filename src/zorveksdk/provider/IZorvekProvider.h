/*
 * Sets out the asynchronous contract between callers and whatever talks to the chain. The first
 * four operations look something up or take an existing transaction; the others build one from a
 * sender, a nonce and their own arguments. A builder's future yields the same Dto::Transaction
 * type that Decode and Broadcast accept, so results can be passed on directly, though the
 * interface has no signing step of its own. It keeps no state either: the caller supplies the
 * nonce for every builder call.
 */
#pragma once
// The chain's API and node services. Every operation returns at once; its result, or the failure
// that ended it (HttpException, Helper::JsonException, APIException, ContractsSizeException), arrives
// when the future is read. Builder operations return the unsigned transaction the node prepared.

#include "zorveksdk/provider/Dto/AccPermission.h"
#include "zorveksdk/provider/Dto/AccountDto.h"
#include "zorveksdk/provider/Dto/Attributesobject.h"
#include "zorveksdk/provider/Dto/BroadcastResult.h"
#include "zorveksdk/provider/Dto/KDADto.h"
#include "zorveksdk/provider/Dto/Propertiesobject.h"
#include "zorveksdk/provider/Dto/Role.h"
#include "zorveksdk/provider/Dto/Royaltiesobject.h"
#include "zorveksdk/provider/Dto/StakingObject.h"
#include "zorveksdk/provider/Dto/Transaction.h"
#include "zorveksdk/provider/Dto/TransactionAPI.h"
#include "zorveksdk/provider/Dto/packInfo.h"

#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider {

using Text = std::optional<std::string>;
using TextMap = std::optional<std::map<std::string, std::string>>;

// Arguments are taken by value because work may go on after the call has returned, when a
// reference to the caller's text could already be dangling. Every builder ends with kdaFee, and
// each but CreateAsset starts with fromAddr and nonce. A Text of std::nullopt means absent, which
// differs from a present but empty text. No argument has a default, and a new pure virtual
// operation must be implemented by every concrete provider before it compiles.
class IZorvekProvider {
public:
    // Lets a provider be deleted through a pointer to this interface.
    virtual ~IZorvekProvider() = default;

    // As with each future here, get() can be called once: it moves the result out or rethrows the
    // failure.
    virtual std::future<Dto::AccountDto> GetAccount(std::string address) = 0;
    virtual std::future<Dto::KDADto> GetAsset(std::string assetID) = 0;
    // Takes the Dto::Transaction form and yields the separate Dto::TransactionAPI form, which
    // Broadcast does not accept.
    virtual std::future<Dto::TransactionAPI> Decode(Dto::Transaction transaction) = 0;
    // The transaction is taken by value, so the caller's own object can be changed or dropped
    // after the call.
    virtual std::future<Dto::BroadcastResult> Broadcast(Dto::Transaction transaction) = 0;

    virtual std::future<Dto::Transaction> Send(std::string fromAddr, std::int64_t nonce, std::string toAddr,
                                               float amount, std::string kda, std::string kdaFee) = 0;
    // The message stands before kda, where Send has kda directly after the amount. All three are
    // plain strings, so swapping message and kda still compiles.
    virtual std::future<Dto::Transaction> SendWithMessage(std::string fromAddr, std::int64_t nonce,
                                                          std::string toAddr, float amount,
                                                          std::string message, std::string kda,
                                                          std::string kdaFee) = 0;
    // The owner comes third here, after name and ticker, and takes the place of fromAddr. The
    // supplies are whole 64-bit numbers, initial before maximum, and only their position tells
    // them apart. Roles may be absent, but staking, royalties, properties and attributes must
    // always be passed as objects.
    virtual std::future<Dto::Transaction> CreateAsset(
        Text name, Text ticker, std::string owner, std::int64_t nonce, std::int32_t precision, TextMap uris,
        Text logo, std::int64_t initialSupply, std::int64_t maxSupply, std::int32_t type,
        Dto::StakingObject staking, Dto::Royaltiesobject royalties,
        std::optional<std::vector<Dto::Role>> roles, Dto::Propertiesobject properties,
        Dto::Attributesobject attributes, std::string kdaFee) = 0;
    // Name, address, rewardAddress and blsPublicKey are four Texts in a row, so the compiler
    // cannot notice a wrong order.
    virtual std::future<Dto::Transaction> CreateValidator(std::string fromAddr, std::int64_t nonce, Text name,
                                                          Text address, Text rewardAddress, Text blsPublicKey,
                                                          bool canDelegate, float maxDelegationAmount,
                                                          float comission, Text logo, TextMap uris,
                                                          std::string kdaFee) = 0;
    // Has no address argument, unlike CreateValidator: rewardAddress follows the name directly.
    virtual std::future<Dto::Transaction> ConfigValidator(std::string fromAddr, std::int64_t nonce, Text name,
                                                          Text rewardAddress, Text blsPublicKey,
                                                          bool canDelegate, float maxDelegationAmount,
                                                          float comission, Text logo, TextMap uris,
                                                          std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> Freeze(std::string fromAddr, std::int64_t nonce, float amount,
                                                 std::string kda, std::string kdaFee) = 0;
    // Works on a bucket rather than an amount, so it does not mirror the arguments of Freeze.
    virtual std::future<Dto::Transaction> Unfreeze(std::string fromAddr, std::int64_t nonce, Text bucketID,
                                                   std::string kda, std::string kdaFee) = 0;
    // Receiver comes before bucketID; both are Text and would swap unnoticed. UndelegateValidator
    // needs the bucket alone.
    virtual std::future<Dto::Transaction> DelegateValidator(std::string fromAddr, std::int64_t nonce,
                                                            Text receiver, Text bucketID,
                                                            std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> UndelegateValidator(std::string fromAddr, std::int64_t nonce,
                                                              Text bucketID, std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> Withdraw(std::string fromAddr, std::int64_t nonce, std::string kda,
                                                   std::string kdaFee) = 0;
    // The claim type is a plain number, so the compiler accepts any 32-bit value.
    virtual std::future<Dto::Transaction> Claim(std::string fromAddr, std::int64_t nonce,
                                                std::int32_t claimType, Text id, std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> Unjail(std::string fromAddr, std::int64_t nonce,
                                                 std::string kdaFee) = 0;
    // One operation serves every trigger type, so its signature carries the arguments of all of
    // them. The role can be left out, but a Dto::StakingObject must be passed whatever triggerType
    // is.
    virtual std::future<Dto::Transaction> TriggerAsset(std::string fromAddr, std::int64_t nonce,
                                                       std::int32_t triggerType, Text assetID, Text receiver,
                                                       float amount, TextMap uris, Text logo, Text mime,
                                                       std::optional<Dto::Role> role,
                                                       Dto::StakingObject staking, std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> SetAccountName(std::string fromAddr, std::int64_t nonce, Text name,
                                                         std::string kdaFee) = 0;
    // The map holds one text per number and is walked in ascending key order: entries added as 2,
    // then 1 are read as 1, then 2.
    virtual std::future<Dto::Transaction> Proposal(
        std::string fromAddr, std::int64_t nonce,
        std::optional<std::map<std::int32_t, std::string>> parameter, std::int64_t ePochsDuration,
        Text description, std::string kdaFee) = 0;
    // Amount, proposalID and type are all numeric and convert to one another implicitly, so
    // arguments in the wrong order still compile.
    virtual std::future<Dto::Transaction> Vote(std::string fromAddr, std::int64_t nonce, float amount,
                                               std::int64_t proposalID, std::int32_t type,
                                               std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> ConfigITO(std::string fromAddr, std::int64_t nonce,
                                                    Text receiverAddress, Text kda, float maxAmount,
                                                    std::int32_t status, Dto::packInfo packInfo,
                                                    std::string kdaFee) = 0;
    // Takes the same Dto::packInfo as ConfigITO, without the receiver, maximum amount and status.
    virtual std::future<Dto::Transaction> SetITOPrices(std::string fromAddr, std::int64_t nonce, Text kda,
                                                       Dto::packInfo packInfo, std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> Buy(std::string fromAddr, std::int64_t nonce, std::int32_t buyType,
                                              Text id, Text currencyId, float amount, std::string kdaFee) = 0;
    // EndTime, price and reservePrice are three floats in a row; only their order distinguishes
    // them.
    virtual std::future<Dto::Transaction> Sell(std::string fromAddr, std::int64_t nonce,
                                               std::int32_t marketType, Text marketplaceId, float assetId,
                                               Text currencyId, float endTime, float price,
                                               float reservePrice, std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> CancelMarketOrder(std::string fromAddr, std::int64_t nonce,
                                                            Text orderId, std::string kdaFee) = 0;
    virtual std::future<Dto::Transaction> CreateMarketplace(std::string fromAddr, std::int64_t nonce,
                                                            std::string kda, Text name, Text referralAddress,
                                                            float referralPercentage, std::string kdaFee) = 0;
    // The percentage comes before the referral address here, the reverse of CreateMarketplace, and
    // marketID follows the name.
    virtual std::future<Dto::Transaction> ConfigMarketplace(std::string fromAddr, std::int64_t nonce,
                                                            std::string kda, Text name, Text marketID,
                                                            float referralPercentage, Text referralAddress,
                                                            std::string kdaFee) = 0;
    // An absent list and an empty one are different values at this interface, so an implementation
    // has to treat each deliberately.
    virtual std::future<Dto::Transaction> UpdateAccountPermission(
        std::string fromAddr, std::int64_t nonce, std::optional<std::vector<Dto::AccPermission>> permission,
        std::string kdaFee) = 0;
};

}  // namespace zorveksdk::provider
