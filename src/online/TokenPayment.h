#pragma once
// A token payment as the shop and Buyer make it, in two routines that share no state:
//
//   PayCo: the player's chain wallet from its private key, the account synchronised, a transfer with a
//   message built by the chain node, decoded to its hash, signed, and broadcast;
//   ConfirmCo: the game server asked every 2 seconds ("525") until it answers "success" or "fail".
//
// Both report through a shared result object, since routines return nothing. Chain failures after the
// synchronisation end the payment with a logged error and no hash; a broadcast whose answer is lost leaves
// the hash it was signed with, to be confirmed.

#include "engine/routine/Routine.h"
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
    // 64 hexadecimal characters; a secret, never logged.
    std::string privateKeyHex;
    std::string toAddress;
    // In tokens (the shop pays whole ones; Buyer's owner share may have a half).
    double amount = 0;
    std::string message;
    std::string token;
};

struct TokenPaymentResult {
    // The broadcast transaction's hash (64 hexadecimal characters); empty when nothing was broadcast.
    std::string hash;
    // The signed transaction's hash, when the broadcast was sent but its answer was lost (a timeout, a broken
    // reply): the node may have applied it, so only the confirmation can tell. Empty otherwise.
    std::string unansweredHash;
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
    static Engine::Routine<> PayCo(std::shared_ptr<zorveksdk::provider::ZorvekProvider> provider,
                                   TokenTransfer transfer, std::shared_ptr<TokenPaymentResult> result,
                                   std::function<void(const std::string&)> onSigned = nullptr);

    // Asks until the answer is definite; transport failures and other replies are asked again 2 s later.
    static Engine::Routine<> ConfirmCo(std::string hash, std::shared_ptr<PaymentOutcome> outcome);

    // An amount as a message shows it: shortest form, no exponent ("166", "166.5").
    static std::string AmountText(double amount);

    // The hash a broadcast reply carries: the first 64 characters of its TxHash, when they are hexadecimal.
    static std::optional<std::string> HashOf(const zorveksdk::provider::Dto::BroadcastResult& result);
};

}  // namespace Brisko::Game::Logic::Shop
