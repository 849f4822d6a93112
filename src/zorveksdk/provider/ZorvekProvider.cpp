/*
 * Turns typed calls into HTTP exchanges with the chain's node and API services and hands each
 * result back through a future. The public methods move their arguments into a task on the worker
 * pool; there the methods ending in Now make the blocking calls, one after another on the same
 * thread. A contract operation builds its contract records, BuildRequest joins them with sender,
 * nonce and fee, and the node answers with a transaction, which the caller passes to Broadcast as
 * a separate step. Account and asset lookups go to the API client, the transaction calls to the
 * node client.
 */
#include "zorveksdk/provider/ZorvekProvider.h"

#include "zorveksdk/core/Constants.h"
#include "zorveksdk/provider/ContractsSizeException.h"
#include "zorveksdk/provider/Dto/AccountDataDto.h"
#include "zorveksdk/provider/Dto/Buy.h"
#include "zorveksdk/provider/Dto/CancelMarketOrder.h"
#include "zorveksdk/provider/Dto/ClaimContract.h"
#include "zorveksdk/provider/Dto/ConfigITOContract.h"
#include "zorveksdk/provider/Dto/ConfigMarketplace.h"
#include "zorveksdk/provider/Dto/ConfigValidator.h"
#include "zorveksdk/provider/Dto/CreateAssetContract.h"
#include "zorveksdk/provider/Dto/CreateMarketplace.h"
#include "zorveksdk/provider/Dto/CreateValidator.h"
#include "zorveksdk/provider/Dto/DelegateContract.h"
#include "zorveksdk/provider/Dto/FreezeContract.h"
#include "zorveksdk/provider/Dto/KDADataDto.h"
#include "zorveksdk/provider/Dto/ProposalContract.h"
#include "zorveksdk/provider/Dto/Sell.h"
#include "zorveksdk/provider/Dto/SetAccountNameContract.h"
#include "zorveksdk/provider/Dto/SetITOContract.h"
#include "zorveksdk/provider/Dto/ToBoradcast.h"
#include "zorveksdk/provider/Dto/TransactionAPIResult.h"
#include "zorveksdk/provider/Dto/TransactionResult.h"
#include "zorveksdk/provider/Dto/TransferContract.h"
#include "zorveksdk/provider/Dto/TriggerAssetContract.h"
#include "zorveksdk/provider/Dto/UndelegateContract.h"
#include "zorveksdk/provider/Dto/UnfreezeContract.h"
#include "zorveksdk/provider/Dto/UpdateAccountPermissionContract.h"
#include "zorveksdk/provider/Dto/VoteContract.h"
#include "zorveksdk/provider/Dto/WithdrawContract.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace zorveksdk::provider {

namespace {

using Dto::TXContract_ContractType;
using Helper::JsonException;
using Helper::JsonSerializerWrapper;

// Picks the base address for one of the two clients: true gives the node's, false the API's.
// Without a configuration both clients are built with no base at all, so callers of the
// constructor may leave it out.
std::optional<std::string> BaseOf(const std::optional<NetworkConfig>& config, bool node) {
    if (!config) {
        return std::nullopt;
    }
    return node ? config->NodeUri() : config->APIUri();
}

// Both clients get the same limits from the configuration. Without one, the defaults of
// HttpOptions apply, so a provider built with no network still has defined limits.
HttpOptions OptionsOf(const std::optional<NetworkConfig>& config) {
    return config ? config->Http() : HttpOptions{};
}

// Reads the envelope; a reply that is not JSON names the status and the path, which tell an error
// page of a proxy from a broken service.
template <class T>
T ReadFrom(const HttpResponse& response, std::string_view path) {
    // The body is parsed whatever the HTTP status is; the status only goes into the message when
    // parsing fails. Only JsonException is caught, so a failure of the exchange itself passes
    // through unchanged. Rethrowing the same type lets callers keep a single handler.
    try {
        return ZorvekProvider::ReadReply<T>(response.Body);
    } catch (const JsonException& error) {
        throw JsonException(std::string(error.what()) + " (HTTP " + std::to_string(response.Status) +
                            " from " + std::string(path) + ")");
    }
}

// Unwraps the part of a reply that the caller needs, turning an absent one into a JsonException
// that names it. The result refers into the caller's local reply object, so each caller must
// return it by value, which copies it before that object goes away.
template <class T>
const T& Required(const std::optional<T>& part, const char* what) {
    if (!part) {
        throw JsonException(std::string("The reply has no ") + what);
    }
    return *part;
}

}  // namespace

// The pool starts no thread here; TaskPool adds workers as tasks arrive, up to WorkerThreads. The
// tasks reach both clients through the provider, so the class must declare the pool after the
// clients: members are then destroyed in reverse order and the pool goes first.
ZorvekProvider::ZorvekProvider(std::optional<NetworkConfig> config)
    : _nodeClient(BaseOf(config, true), OptionsOf(config)),
      _apiClient(BaseOf(config, false), OptionsOf(config)),
      _pool(WorkerThreads) {}

// Destroying the pool runs what is still queued and joins the workers, so this can block for as
// long as the pending exchanges take. Futures already handed out still receive their result or
// exception.
ZorvekProvider::~ZorvekProvider() = default;

// ---- HTTP calls -------------------------------------------------------------------------------

Dto::AccountDto ZorvekProvider::GetAccountNow(const std::string& address) const {
    // The address is the caller's text, so it goes through EscapeSegment before it is joined to
    // the path. The same path string is passed on to ReadFrom for its error message.
    std::string path = "address/" + HttpClient::EscapeSegment(address);
    auto data = ReadFrom<Dto::AccountDataDto>(_apiClient.Get(path), path);
    return Required(data.Account, "account");
}

// Runs on the calling thread. MultiTransferNow and Freeze call it from inside a pool task to learn
// a token's precision; waiting there on the future of GetAsset instead could block for good once
// all workers are waiting for tasks still in the queue.
Dto::KDADto ZorvekProvider::GetAssetNow(const std::string& assetID) const {
    std::string path = "assets/" + HttpClient::EscapeSegment(assetID);
    auto data = ReadFrom<Dto::KDADataDto>(_apiClient.Get(path), path);
    return Required(data.Asset, "asset");
}

// Posts the request to the node and returns the transaction it answers with. Every contract
// operation ends here, and none of them goes on to call BroadcastNow, so the caller decides
// whether and when that happens.
Dto::Transaction ZorvekProvider::PrepareTransactionNow(const Dto::SendRequest& request) const {
    static constexpr std::string_view Path = "transaction/send";
    auto data = ReadFrom<Dto::TransactionResult>(_nodeClient.PostJson(Path, request.String()), Path);
    return Required(data.Result, "transaction");
}

// Sends a transaction to the node and returns the node's decoded view of it. Nothing is decoded
// locally, so this needs a reachable node just as the other transaction calls do.
Dto::TransactionAPI ZorvekProvider::DecodeNow(const Dto::Transaction& transaction) const {
    static constexpr std::string_view Path = "transaction/decode";
    auto data = ReadFrom<Dto::TransactionAPIResult>(_nodeClient.PostJson(Path, transaction.String()), Path);
    return Required(data.Tx, "decoded transaction");
}

Dto::BroadcastResult ZorvekProvider::BroadcastNow(const Dto::Transaction& transaction) const {
    static constexpr std::string_view Path = "transaction/broadcast";
    // The endpoint is sent the transaction inside a ToBoradcast wrapper, unlike DecodeNow, which
    // posts the transaction's own JSON.
    Dto::ToBoradcast body{transaction};
    // Here the envelope's data is the result itself and not an optional part of it, so there is
    // nothing for Required to unwrap.
    return ReadFrom<Dto::BroadcastResult>(_nodeClient.PostJson(Path, body.String()), Path);
}

// The task owns its copy of the address, since the caller's string may be gone before a worker
// runs. It holds only a plain pointer to the provider, which stays valid because the pool finishes
// its tasks during the provider's destruction. The other futures in this class follow the same
// pattern.
std::future<Dto::AccountDto> ZorvekProvider::GetAccount(std::string address) {
    return _pool.Submit([this, address = std::move(address)] { return GetAccountNow(address); });
}

std::future<Dto::KDADto> ZorvekProvider::GetAsset(std::string assetID) {
    return _pool.Submit([this, assetID = std::move(assetID)] { return GetAssetNow(assetID); });
}

// For a request the caller has put together; the contract methods below reach
// PrepareTransactionNow from their own tasks. A failure is stored in the future and shows up when
// the caller calls get().
std::future<Dto::Transaction> ZorvekProvider::PrepareTransaction(Dto::SendRequest request) {
    return _pool.Submit([this, request = std::move(request)] { return PrepareTransactionNow(request); });
}

std::future<Dto::TransactionAPI> ZorvekProvider::Decode(Dto::Transaction transaction) {
    return _pool.Submit([this, transaction = std::move(transaction)] { return DecodeNow(transaction); });
}

// The transaction is moved into the task, so later changes to the caller's object do not affect
// what is posted.
std::future<Dto::BroadcastResult> ZorvekProvider::Broadcast(Dto::Transaction transaction) {
    return _pool.Submit([this, transaction = std::move(transaction)] { return BroadcastNow(transaction); });
}

// ---- Requests ---------------------------------------------------------------------------------

Dto::SendRequest ZorvekProvider::BuildRequest(TXContract_ContractType cType, std::string fromAddress,
                                              std::int64_t nonce,
                                              std::vector<std::shared_ptr<Dto::IContract>> contracts,
                                              std::optional<std::vector<Bytes>> message, std::string kdaFee) {
    // From 1 to MaxContracts records are accepted, both ends included. The test comes before
    // anything is moved, and before any post, because the callers build the request as the
    // argument of PrepareTransactionNow.
    if (contracts.empty() || contracts.size() > MaxContracts) {
        throw ContractsSizeException(contracts.size());
    }
    Dto::SendRequest request;
    request.Type = cType;
    request.Sender = std::move(fromAddress);
    request.Nonce = nonce;
    request.Contracts = std::move(contracts);
    request.KdaFee = std::move(kdaFee);
    // An absent list and an empty list both leave Data unset. Only the outer list is tested: a
    // list holding one empty entry would still be stored, which is why MultiTransferNow checks its
    // text before encoding it.
    if (message && !message->empty()) {
        request.Data = std::move(message);
    }
    return request;
}

// Gives a list with exactly one entry, the whole text, because a request's data is a list of byte
// strings. For example "a€b", five bytes in UTF-8, becomes the three bytes "a?b". An empty text
// would give one empty entry, not an empty list.
std::vector<Bytes> ZorvekProvider::EncodeMessage(std::string_view message) {
    // ASCII only: each character outside it becomes "?", one per character, not per byte.
    Bytes bytes;
    for (std::size_t i = 0; i < message.size(); ++i) {
        auto lead = static_cast<unsigned char>(message[i]);
        if (lead < 0x80) {
            bytes.push_back(lead);
            continue;
        }
        bytes.push_back('?');
        // The lead byte tells how long the UTF-8 sequence should be, tested from the highest range
        // down because each lower test would also match the higher ones. 0xE2, the first byte of
        // "€", gives 3. A stray continuation byte, 0x80 to 0xBF, gives 1 and so gets a "?" of its
        // own.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::size_t continuation = 1;
        // Counts only the continuation bytes that are really there, and tests the index before
        // reading. A sequence cut short by the end of the text or by another character ends early,
        // so the bytes E2 41 give "?A" and the "A" is kept.
        while (continuation < length && i + continuation < message.size() &&
               (static_cast<unsigned char>(message[i + continuation]) & 0xC0) == 0x80) {
            ++continuation;
        }
        // The loop's own increment steps over the lead byte, so only the continuation bytes are
        // added here. For "€" the count is 3 and the index moves on by 2 here and by 1 in the loop
        // header.
        i += continuation - 1;
    }
    return {std::move(bytes)};
}

// Rounds to a whole number that fits 64 bits, or throws. With ties going to even, 2.5 gives 2 and
// 3.5 gives 4. Negative amounts within the range pass.
std::int64_t ZorvekProvider::RoundAmount(double amount) {
    // nearbyint rounds ties to even in the default rounding mode.
    double rounded = std::nearbyint(amount);
    // Converting a double outside the target range is undefined behaviour, so the check must come
    // before the cast. The bounds are -2^63 and 2^63, both exact as doubles. The lower one is a
    // valid result; the upper one is one past the largest integer and so is refused with >=. NaN
    // fails every comparison and needs the isfinite test.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) {
        throw std::overflow_error("Amount " + std::to_string(amount) + " does not fit a 64-bit integer");
    }
    return static_cast<std::int64_t>(rounded);
}

// Converts an amount in whole tokens to the token's smallest units: 1.5 at precision 6 becomes
// 1500000, and at precision 0 an amount of 3 stays 3. A valid precision can still overflow: 10 at
// precision 18 is 10^19, above the 64-bit limit of about 9.22 * 10^18, and RoundAmount throws.
std::int64_t ZorvekProvider::ScaleAmount(float amount, std::int64_t precision) {
    // A token's precision comes from a chain reply; beyond 18 digits no amount fits 64 bits anyway.
    if (precision < 0 || precision > 18) {
        throw std::out_of_range("Token precision " + std::to_string(precision) + " is outside 0 to 18");
    }
    // Repeated multiplication keeps the scale exact, since every power of ten up to 10^18 is
    // representable as a double. Precision 0 skips the loop and leaves 1.
    double scale = 1;
    for (std::int64_t i = 0; i < precision; ++i) {
        scale *= 10;
    }
    // The float is widened before multiplying so that the product is computed in double. The float
    // 0.1 is slightly above a tenth, and at precision 6 the product, about 100000.0015, rounds to
    // 100000.
    return RoundAmount(static_cast<double>(amount) * scale);
}

// Builds one transfer record per recipient, all for the same token, and has the node prepare them
// as a single transaction. Precision lookup, scaling and preparation run in that order on one
// worker, and a failure in any of them ends the whole transfer, so there is no partial result.
Dto::Transaction ZorvekProvider::MultiTransferNow(const std::string& fromAddr, std::int64_t nonce,
                                                  const std::string& kda,
                                                  const std::vector<Dto::ToAmount>& values,
                                                  const std::string& kdaFee,
                                                  const std::string& message) const {
    // This value stands for an empty token name and for the two tokens named in Constants, which
    // therefore need no lookup. That comparison is exact, including letter case.
    std::int64_t precision = 6;
    if (kda.find('/') != std::string::npos) {
        // Collection items (NFTs) are counted whole.
        precision = 0;
    } else if (!kda.empty() && kda != core::Constants::ZRV && kda != core::Constants::ZFX) {
        // Asked once for the whole list, since all values share the token. It costs an extra API
        // exchange before the node is called, and an unknown token or a failed lookup stops the
        // transfer here.
        precision = GetAssetNow(kda).Precision;
    }
    std::vector<std::shared_ptr<Dto::IContract>> contracts;
    contracts.reserve(values.size());
    // Each amount is scaled by itself, so one that is out of range throws before anything is
    // posted. An empty list of values yields no records, and BuildRequest then refuses it.
    for (const auto& value : values) {
        contracts.push_back(
            std::make_shared<Dto::TransferContract>(value.To, ScaleAmount(value.Amount, precision), kda));
    }
    std::optional<std::vector<Bytes>> data;
    // Without this test an empty text would be encoded as one empty entry and the request would
    // carry a data field with nothing in it.
    if (!message.empty()) {
        data = EncodeMessage(message);
    }
    return PrepareTransactionNow(BuildRequest(TXContract_ContractType::TXContract_TransferContractType,
                                              fromAddr, nonce, std::move(contracts), std::move(data),
                                              kdaFee));
}

// The whole transfer is one task: the asset lookup is a direct call inside it, so it takes a
// single worker however many recipients there are.
std::future<Dto::Transaction> ZorvekProvider::MultiTransfer(std::string fromAddr, std::int64_t nonce,
                                                            std::string kda,
                                                            std::vector<Dto::ToAmount> values,
                                                            std::string kdaFee, std::string message) {
    return _pool.Submit([this, fromAddr = std::move(fromAddr), nonce, kda = std::move(kda),
                         values = std::move(values), kdaFee = std::move(kdaFee),
                         message = std::move(message)] {
        return MultiTransferNow(fromAddr, nonce, kda, values, kdaFee, message);
    });
}

// A transfer with one recipient and no message. The empty text passed last makes MultiTransferNow
// leave the request's data unset. The amount is in whole tokens and is scaled there.
std::future<Dto::Transaction> ZorvekProvider::Send(std::string fromAddr, std::int64_t nonce,
                                                   std::string toAddr, float amount, std::string kda,
                                                   std::string kdaFee) {
    return MultiTransfer(std::move(fromAddr), nonce, std::move(kda),
                         {Dto::ToAmount{std::move(toAddr), amount}}, std::move(kdaFee), "");
}

// Same as Send but with a text attached to the request. Characters outside ASCII reach the chain
// as "?", as EncodeMessage describes, and an empty message gives the same request as Send.
std::future<Dto::Transaction> ZorvekProvider::SendWithMessage(std::string fromAddr, std::int64_t nonce,
                                                              std::string toAddr, float amount,
                                                              std::string message, std::string kda,
                                                              std::string kdaFee) {
    return MultiTransfer(std::move(fromAddr), nonce, std::move(kda),
                         {Dto::ToAmount{std::move(toAddr), amount}}, std::move(kdaFee), std::move(message));
}

// Shared path of the operations that have one ready contract record and need no lookup first. The
// caller builds the record on its own thread, so an exception from that construction is thrown
// directly, while refusals by BuildRequest and failures of the exchange arrive through the future.
std::future<Dto::Transaction> ZorvekProvider::BuildOne(TXContract_ContractType cType, std::string fromAddr,
                                                       std::int64_t nonce,
                                                       std::shared_ptr<Dto::IContract> contract,
                                                       std::string kdaFee) {
    return _pool.Submit([this, cType, fromAddr = std::move(fromAddr), nonce, contract = std::move(contract),
                         kdaFee = std::move(kdaFee)] {
        std::vector<std::shared_ptr<Dto::IContract>> contracts;
        // A null record is left out, so BuildRequest sees an empty list and throws
        // ContractsSizeException. If it were added, the list would have size 1, pass the check and
        // carry a null pointer into serialization.
        if (contract) {
            contracts.push_back(contract);
        }
        return PrepareTransactionNow(
            BuildRequest(cType, fromAddr, nonce, std::move(contracts), std::nullopt, kdaFee));
    });
}

std::future<Dto::Transaction> ZorvekProvider::CreateAsset(
    Text name, Text ticker, std::string owner, std::int64_t nonce, std::int32_t precision, TextMap uris,
    Text logo, std::int64_t initialSupply, std::int64_t maxSupply, std::int32_t type,
    Dto::StakingObject staking, Dto::Royaltiesobject royalties, std::optional<std::vector<Dto::Role>> roles,
    Dto::Propertiesobject properties, Dto::Attributesobject attributes, std::string kdaFee) {
    // The owner is also the sender, so it is copied into the contract here and moved only in the
    // call below. Both supplies are passed on exactly as given; the precision argument is not
    // applied to them.
    auto contract = std::make_shared<Dto::CreateAssetContract>(
        std::move(name), std::move(ticker), owner, precision, std::move(uris), std::move(logo), initialSupply,
        maxSupply, type, std::move(staking), std::move(royalties), std::move(roles), properties, attributes);
    return BuildOne(TXContract_ContractType::TXContract_CreateAssetContractType, std::move(owner), nonce,
                    std::move(contract), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::CreateValidator(std::string fromAddr, std::int64_t nonce,
                                                              Text name, Text address, Text rewardAddress,
                                                              Text blsPublicKey, bool canDelegate,
                                                              float maxDelegationAmount, float comission,
                                                              Text logo, TextMap uris, std::string kdaFee) {
    // The constructor takes its values by position and the first four share the type Text, so
    // swapping two of them still compiles. The delegation limit and the commission go in as given,
    // without ScaleAmount.
    auto contract = std::make_shared<Dto::CreateValidator>(
        std::move(name), std::move(address), std::move(rewardAddress), std::move(blsPublicKey), canDelegate,
        maxDelegationAmount, comission, std::move(logo), std::move(uris));
    return BuildOne(TXContract_ContractType::TXContract_CreateValidatorContractType, std::move(fromAddr),
                    nonce, std::move(contract), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::ConfigValidator(std::string fromAddr, std::int64_t nonce,
                                                              Text name, Text rewardAddress,
                                                              Text blsPublicKey, bool canDelegate,
                                                              float maxDelegationAmount, float comission,
                                                              Text logo, TextMap uris, std::string kdaFee) {
    // Takes the same values as CreateValidator apart from the validator's address, so the
    // positions after the name are shifted by one between the two constructors.
    auto contract = std::make_shared<Dto::ConfigValidator>(
        std::move(name), std::move(rewardAddress), std::move(blsPublicKey), canDelegate, maxDelegationAmount,
        comission, std::move(logo), std::move(uris));
    return BuildOne(TXContract_ContractType::TXContract_ValidatorConfigContractType, std::move(fromAddr),
                    nonce, std::move(contract), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Freeze(std::string fromAddr, std::int64_t nonce, float amount,
                                                     std::string kda, std::string kdaFee) {
    // Cannot go through BuildOne, because the record needs the scaled amount and that may need an
    // asset lookup. Doing both inside the task keeps the caller from blocking and sends lookup and
    // range errors through the future.
    return _pool.Submit([this, fromAddr = std::move(fromAddr), nonce, amount, kda = std::move(kda),
                         kdaFee = std::move(kdaFee)] {
        std::string lower = kda;
        // Lowercases a copy for the comparison only; the lookup and the contract use the token
        // name as the caller wrote it. The cast to unsigned char is needed because tolower is
        // undefined for negative values other than EOF.
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // "ZRV" in any letter case uses 6 without a request, so freezing 1.5 of it gives 1500000
        // units. Any other name costs an API exchange, and its precision is checked in
        // ScaleAmount.
        std::int64_t precision = lower == "zrv" ? 6 : GetAssetNow(kda).Precision;
        std::vector<std::shared_ptr<Dto::IContract>> contracts{
            std::make_shared<Dto::FreezeContract>(ScaleAmount(amount, precision), kda)};
        return PrepareTransactionNow(BuildRequest(TXContract_ContractType::TXContract_FreezeContractType,
                                                  fromAddr, nonce, std::move(contracts), std::nullopt,
                                                  kdaFee));
    });
}

std::future<Dto::Transaction> ZorvekProvider::Unfreeze(std::string fromAddr, std::int64_t nonce,
                                                       Text bucketID, std::string kda, std::string kdaFee) {
    // A bucket is named by its id and no amount is given, so unlike Freeze this needs no precision
    // and no lookup.
    return BuildOne(TXContract_ContractType::TXContract_UnfreezeContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::UnfreezeContract>(std::move(bucketID), std::move(kda)),
                    std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::DelegateValidator(std::string fromAddr, std::int64_t nonce,
                                                                Text receiver, Text bucketID,
                                                                std::string kdaFee) {
    // Receiver and bucket id are both Text, so the compiler does not catch them in the wrong
    // order; the constructor expects the receiver first.
    return BuildOne(TXContract_ContractType::TXContract_DelegateContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::DelegateContract>(std::move(receiver), std::move(bucketID)),
                    std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::UndelegateValidator(std::string fromAddr, std::int64_t nonce,
                                                                  Text bucketID, std::string kdaFee) {
    return BuildOne(TXContract_ContractType::TXContract_UndelegateContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::UndelegateContract>(std::move(bucketID)), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Withdraw(std::string fromAddr, std::int64_t nonce,
                                                       std::string kda, std::string kdaFee) {
    return BuildOne(TXContract_ContractType::TXContract_WithdrawContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::WithdrawContract>(std::move(kda)), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Claim(std::string fromAddr, std::int64_t nonce,
                                                    std::int32_t claimType, Text id, std::string kdaFee) {
    // The claim type is passed on as a number without a check here, and the id goes with it
    // unchanged.
    return BuildOne(TXContract_ContractType::TXContract_ClaimContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::ClaimContract>(claimType, std::move(id)), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Unjail(std::string fromAddr, std::int64_t nonce,
                                                     std::string kdaFee) {
    // An unjail request carries no contract record, so the request is refused as empty.
    return BuildOne(TXContract_ContractType::TXContract_UnjailContractType, std::move(fromAddr), nonce,
                    nullptr, std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::TriggerAsset(std::string fromAddr, std::int64_t nonce,
                                                           std::int32_t triggerType, Text assetID,
                                                           Text receiver, float amount, TextMap uris,
                                                           Text logo, Text mime,
                                                           std::optional<Dto::Role> role,
                                                           Dto::StakingObject staking, std::string kdaFee) {
    // One record type serves every trigger type, and all fields are passed through whatever the
    // type is. Choosing the fields that suit the type is up to the caller. The amount is not
    // scaled by the asset's precision.
    auto contract = std::make_shared<Dto::TriggerAssetContract>(
        triggerType, std::move(assetID), std::move(receiver), amount, std::move(uris), std::move(logo),
        std::move(mime), std::move(role), staking);
    return BuildOne(TXContract_ContractType::TXContract_AssetTriggerContractType, std::move(fromAddr), nonce,
                    std::move(contract), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::SetAccountName(std::string fromAddr, std::int64_t nonce,
                                                             Text name, std::string kdaFee) {
    return BuildOne(TXContract_ContractType::TXContract_SetAccountNameContractType, std::move(fromAddr),
                    nonce, std::make_shared<Dto::SetAccountNameContract>(std::move(name)), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Proposal(
    std::string fromAddr, std::int64_t nonce, std::optional<std::map<std::int32_t, std::string>> parameter,
    std::int64_t ePochsDuration, Text description, std::string kdaFee) {
    // The parameters map a number to its new value as text. An absent map is handed on as absent
    // and is not replaced by an empty one.
    return BuildOne(
        TXContract_ContractType::TXContract_ProposalContractType, std::move(fromAddr), nonce,
        std::make_shared<Dto::ProposalContract>(std::move(parameter), ePochsDuration, std::move(description)),
        std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Vote(std::string fromAddr, std::int64_t nonce, float amount,
                                                   std::int64_t proposalID, std::int32_t type,
                                                   std::string kdaFee) {
    return _pool.Submit(
        [this, fromAddr = std::move(fromAddr), nonce, amount, proposalID, type, kdaFee = std::move(kdaFee)] {
            // The amount is rounded to a whole number and not scaled, so 2.5 becomes 2.
            // RoundAmount can throw, and calling it inside the task sends that error through the
            // future; this is why the method does not use BuildOne.
            std::vector<std::shared_ptr<Dto::IContract>> contracts{
                std::make_shared<Dto::VoteContract>(RoundAmount(amount), proposalID, type)};
            return PrepareTransactionNow(BuildRequest(TXContract_ContractType::TXContract_VoteContractType,
                                                      fromAddr, nonce, std::move(contracts), std::nullopt,
                                                      kdaFee));
        });
}

std::future<Dto::Transaction> ZorvekProvider::ConfigITO(std::string fromAddr, std::int64_t nonce,
                                                        Text receiverAddress, Text kda, float maxAmount,
                                                        std::int32_t status, Dto::packInfo packInfo,
                                                        std::string kdaFee) {
    // The maximum amount goes into the record as given, with no precision lookup. SetITOPrices
    // sends the same kind of packInfo but without receiver, limit and status.
    auto contract = std::make_shared<Dto::ConfigITOContract>(std::move(receiverAddress), std::move(kda),
                                                             maxAmount, status, std::move(packInfo));
    return BuildOne(TXContract_ContractType::TXContract_ConfigITOContractType, std::move(fromAddr), nonce,
                    std::move(contract), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::SetITOPrices(std::string fromAddr, std::int64_t nonce, Text kda,
                                                           Dto::packInfo packInfo, std::string kdaFee) {
    return BuildOne(TXContract_ContractType::TXContract_SetITOPricesContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::SetITOContract>(std::move(kda), std::move(packInfo)),
                    std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Buy(std::string fromAddr, std::int64_t nonce,
                                                  std::int32_t buyType, Text id, Text currencyId,
                                                  float amount, std::string kdaFee) {
    // The amount is passed to the record as a float, without ScaleAmount, so no asset lookup takes
    // place for the currency.
    return BuildOne(TXContract_ContractType::TXContract_BuyContractType, std::move(fromAddr), nonce,
                    std::make_shared<Dto::Buy>(buyType, std::move(id), std::move(currencyId), amount),
                    std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::Sell(std::string fromAddr, std::int64_t nonce,
                                                   std::int32_t marketType, Text marketplaceId, float assetId,
                                                   Text currencyId, float endTime, float price,
                                                   float reservePrice, std::string kdaFee) {
    // The constructor's order differs from this method's: price and reserve price come first and
    // the end time last, while the method takes the end time before both. All three are floats, so
    // passing them in the method's order would compile and mix up the values.
    auto contract = std::make_shared<Dto::Sell>(marketType, std::move(marketplaceId), assetId,
                                                std::move(currencyId), price, reservePrice, endTime);
    return BuildOne(TXContract_ContractType::TXContract_SellContractType, std::move(fromAddr), nonce,
                    std::move(contract), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::CancelMarketOrder(std::string fromAddr, std::int64_t nonce,
                                                                Text orderId, std::string kdaFee) {
    return BuildOne(TXContract_ContractType::TXContract_CancelMarketOrderContractType, std::move(fromAddr),
                    nonce, std::make_shared<Dto::CancelMarketOrder>(std::move(orderId)), std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::CreateMarketplace(std::string fromAddr, std::int64_t nonce,
                                                                std::string /*kda: not part of the contract*/,
                                                                Text name, Text referralAddress,
                                                                float referralPercentage,
                                                                std::string kdaFee) {
    // The percentage comes last in this record, after the referral address, whereas
    // ConfigMarketplace expects it before that address.
    return BuildOne(TXContract_ContractType::TXContract_CreateMarketplaceContractType, std::move(fromAddr),
                    nonce,
                    std::make_shared<Dto::CreateMarketplace>(std::move(name), std::move(referralAddress),
                                                             referralPercentage),
                    std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::ConfigMarketplace(std::string fromAddr, std::int64_t nonce,
                                                                std::string /*kda: not part of the contract*/,
                                                                Text name, Text marketID,
                                                                float referralPercentage,
                                                                Text referralAddress, std::string kdaFee) {
    // The second text is the id of the marketplace to change, in the position where
    // CreateMarketplace has the referral address. Both are Text, so a call copied from there would
    // compile with the wrong meaning.
    return BuildOne(TXContract_ContractType::TXContract_ConfigMarketplaceContractType, std::move(fromAddr),
                    nonce,
                    std::make_shared<Dto::ConfigMarketplace>(std::move(name), std::move(marketID),
                                                             referralPercentage, std::move(referralAddress)),
                    std::move(kdaFee));
}

std::future<Dto::Transaction> ZorvekProvider::UpdateAccountPermission(
    std::string fromAddr, std::int64_t nonce, std::optional<std::vector<Dto::AccPermission>> permission,
    std::string kdaFee) {
    // The list of permissions is handed on as given, and an absent list stays distinct from an
    // empty one. Neither is refused here, since BuildRequest counts contract records and there is
    // one in both cases.
    return BuildOne(
        TXContract_ContractType::TXContract_UpdateAccountPermissionContractType, std::move(fromAddr), nonce,
        std::make_shared<Dto::UpdateAccountPermissionContract>(std::move(permission)), std::move(kdaFee));
}

}  // namespace zorveksdk::provider
