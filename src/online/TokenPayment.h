#pragma once
// A token payment as the shop and Buyer make it, in two routines with results:
//
//   PayCo: the player's chain wallet from its private key, the account synchronised, a transfer with a
//   message built by the chain node, decoded to its hash, signed, and broadcast;
//   ConfirmCo: the game server asked ("525") until it answers "success" or "fail", 2 seconds apart at
//   first and less often the longer it lasts, giving up (Undecided) after a while.
//
// Chain failures after the synchronisation end the payment with a logged error and no hash; a broadcast
// whose answer is lost leaves the hash it was signed with, to be confirmed. The key stays in wiped memory
// and the amount a Decimal up to the chain library's call, which takes it only when it is exact there.

#include "engine/base/Decimal.h"
#include "engine/routine/Routine.h"
#include "online/OnlineSettings.h"
#include "zorveksdk/core/SecretBytes.h"
#include "zorveksdk/provider/Dto/BroadcastResult.h"
#include "zorveksdk/provider/ZorvekProvider.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Shop {

struct TokenTransfer {
    // The sender's private key (32 bytes); never logged.
    zorveksdk::core::SecretBytes privateKey;
    std::string toAddress;
    // In tokens (the shop pays whole ones; Buyer's owner share may have a half).
    Engine::Decimal amount;
    std::string message;
    std::string token;
    // The sender account's nonce to build on; unset: the chain's, read when paying.
    std::optional<std::int64_t> nonce;
};

struct TokenPaymentResult {
    // The broadcast transaction's hash (64 hexadecimal characters); empty when nothing was broadcast.
    std::string hash;
    // The signed transaction's hash, when the broadcast was sent but its answer was lost (a timeout, a broken
    // reply): the node may have applied it, so only the confirmation can tell. Empty otherwise.
    std::string unansweredHash;

    // What the game server is asked about; empty when nothing can have gone out.
    const std::string& HashToConfirm() const { return hash.empty() ? unansweredHash : hash; }
};

enum class PaymentOutcome { Undecided, Success, Fail };

class TokenPayment {
public:
    static constexpr double ConfirmationRetrySeconds = 2.0;
    static constexpr size_t HashLength = 64;
    static constexpr std::string_view ZvqToken = "ZVQ-2U7V";
    static constexpr std::string_view RuxoToken = "RUXO-3EX7";
    // The fee of one transfer, paid in the transferred token, in whole tokens.
    static constexpr std::int64_t ZvqFee = 34;
    static constexpr std::int64_t RuxoFee = 24;

    // A provider for the chain's MainNet as the settings give it; nothing (logged) when they do not.
    static std::shared_ptr<zorveksdk::provider::ZorvekProvider> CreateProvider();

    // `onSigned` runs with the hash once the transaction is signed, before it is broadcast, so the caller can
    // keep a record of a payment that may go out even if the app stops before the node answers.
    static Engine::Routine<TokenPaymentResult> PayCo(
        std::shared_ptr<zorveksdk::provider::ZorvekProvider> provider, TokenTransfer transfer,
        std::function<void(const std::string&)> onSigned = nullptr);

    // The next nonce of the key's account as the chain has it; nothing (logged) when it cannot be read.
    static Engine::Routine<std::optional<std::int64_t>> NonceCo(
        std::shared_ptr<zorveksdk::provider::ZorvekProvider> provider,
        zorveksdk::core::SecretBytes privateKey);

    // The owner's share from the shop account, on a nonce `keep` stores with the purchase before anything
    // goes out; given the kept nonce after a stop it repeats that one transfer, which the chain takes at most
    // once.
    static Engine::Routine<> SendOwnerShareCo(TokenTransfer transfer, std::optional<std::int64_t> keptNonce,
                                              std::function<void(std::int64_t)> keep);

    // Asks until the answer is definite or the policy gives up; transport failures and other replies are
    // asked again after the policy's wait.
    static Engine::Routine<PaymentOutcome> ConfirmCo(std::string hash,
                                                     Online::ConfirmationPolicy policy = {});

    // An amount as a message shows it: no exponent, no trailing zeros ("166", "166.5").
    static std::string AmountText(Engine::Decimal amount);
    // The amount as the chain library takes it; nothing when the conversion would change it.
    static std::optional<float> ChainAmount(Engine::Decimal amount);

    // The hash a broadcast reply carries: the first 64 characters of its TxHash, when they are hexadecimal.
    static std::optional<std::string> HashOf(const zorveksdk::provider::Dto::BroadcastResult& result);
};

}  // namespace Brisko::Game::Logic::Shop
