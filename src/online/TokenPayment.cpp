/*
 * Carries a token payment from a private key to a broadcast transaction, and separately asks the
 * game server how it ended. PayCo turns away what cannot be paid, then goes through nonce,
 * node-built transaction, hash, signature and broadcast, each step needing the one before.
 * SendOwnerShareCo puts a stored nonce, read by NonceCo, in front of PayCo so that a transfer can
 * be repeated. ConfirmCo shares no state with them: it takes a hash and polls. Chain failures are
 * caught here and show in the results, not as exceptions.
 */
#include "online/TokenPayment.h"

#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/net/WaitForFuture.h"
#include "online/GameServer.h"
#include "online/GameServerRequest.h"
#include "online/OnlineSettings.h"
#include "zorveksdk/core/Account.h"
#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/provider/APIException.h"
#include "zorveksdk/provider/NetworkConfig.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Brisko::Game::Logic::Shop {

using zorveksdk::provider::ZorvekProvider;

std::shared_ptr<ZorvekProvider> TokenPayment::CreateProvider() {
    try {
        zorveksdk::provider::NetworkConfig config(zorveksdk::provider::Network::MainNet,
                                                  Online::OnlineSettings::Current().Chain());
        return std::make_shared<ZorvekProvider>(config);
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("Unable to reach the chain: {0}", e.what());
        return nullptr;
    }
}

namespace {

// The account is read by the provider's workers while a synchronisation runs; the provider is declared
// last so it goes first and waits for them before the account is destroyed.
struct PaymentParties {
    std::optional<zorveksdk::core::Wallet> wallet;
    std::optional<zorveksdk::core::Account> account;
    std::shared_ptr<ZorvekProvider> provider;
};

}  // namespace

// Parameters are taken by value because the coroutine outlives the call: references to the
// caller's temporaries would dangle after the first suspension.
Engine::Routine<TokenPaymentResult> TokenPayment::PayCo(std::shared_ptr<ZorvekProvider> provider,
                                                        TokenTransfer transfer,
                                                        std::function<void(const std::string&)> onSigned) {
    TokenPaymentResult result;
    PaymentParties parties;
    parties.provider = std::move(provider);
    if (!parties.provider) {
        co_return result;
    }
    const std::optional<float> amount = ChainAmount(transfer.amount);
    if (!amount) {
        Engine::Log::ErrorFormat("Unable to pay {0} {1}: the chain cannot take that amount exactly",
                                 transfer.amount, transfer.token);
        co_return result;
    }
    try {
        parties.wallet.emplace(std::move(transfer.privateKey));
    } catch (const std::exception&) {
        // The key itself stays out of the log.
        Engine::Log::Error("Unable to pay: the stored private key is not a usable key");
        co_return result;
    }
    parties.account.emplace(parties.wallet->GetAccount());
    // A given nonce makes the chain's one irrelevant, as value_or below prefers it, so no
    // synchronisation is needed.
    if (!transfer.nonce) {
        try {
            Engine::WaitForFuture sync{parties.account->Sync(*parties.provider)};
            co_await sync;
        } catch (const std::exception& e) {
            // The payment goes on with the account as it is (nonce 0); the node then judges the nonce.
            Engine::Log::ErrorFormat("Unable to synchronise the account: {0}", e.what());
        }
    }
    try {
        const std::string from = parties.account->Address().ToString();
        const std::int64_t nonce = transfer.nonce.value_or(parties.account->Nonce());
        Engine::WaitForFuture send{parties.provider->SendWithMessage(
            from, nonce, transfer.toAddress, *amount, transfer.message, transfer.token, transfer.token)};
        zorveksdk::provider::Dto::Transaction tx = co_await send;
        Engine::WaitForFuture decode{parties.provider->Decode(tx)};
        zorveksdk::provider::Dto::TransactionAPI decoded = co_await decode;
        if (!decoded.Hash || decoded.Hash->empty()) {
            Engine::Log::Error("Unable to pay: the node decoded the transaction without a hash");
            co_return result;
        }
        tx.AddSignature(parties.wallet->SignHex(*decoded.Hash));
        const std::string signedHash = decoded.Hash->substr(0, HashLength);
        // A decoded hash that is too short or not hexadecimal does not stop the payment, but it is
        // kept from onSigned and unansweredHash.
        const bool confirmable = Engine::Hex::IsHex(signedHash, HashLength);
        if (onSigned && confirmable) {
            onSigned(signedHash);
        }
        Engine::WaitForFuture broadcastCall{parties.provider->Broadcast(tx)};
        // A try of its own separates failures of the broadcast from earlier ones: before it the
        // outer handler leaves both hashes empty, while a lost answer here must leave
        // unansweredHash. The refusal handler stands first so that a refused payment is not taken
        // for a lost one.
        try {
            zorveksdk::provider::Dto::BroadcastResult broadcast = co_await broadcastCall;
            Engine::Log::DebugFormat("Broadcast: {0}", broadcast.String());
            if (std::optional<std::string> hash = HashOf(broadcast)) {
                result.hash = std::move(*hash);
            }
        } catch (const zorveksdk::provider::APIException& e) {
            // The node answered and refused the transaction: nothing was paid.
            Engine::Log::ErrorFormat("Unable to pay: {0}", e.what());
        } catch (const std::exception& e) {
            Engine::Log::ErrorFormat("Unable to pay: the broadcast got no usable answer: {0}", e.what());
            if (confirmable) {
                result.unansweredHash = signedHash;
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("Unable to pay: {0}", e.what());
    }
    co_return result;
}

// Unlike in PayCo, a failed synchronisation ends this routine: the account would still report its
// starting nonce, and the caller would store that as the real one.
Engine::Routine<std::optional<std::int64_t>> TokenPayment::NonceCo(std::shared_ptr<ZorvekProvider> provider,
                                                                   zorveksdk::core::SecretBytes privateKey) {
    PaymentParties parties;
    parties.provider = std::move(provider);
    if (!parties.provider) {
        co_return std::nullopt;
    }
    try {
        parties.wallet.emplace(std::move(privateKey));
        parties.account.emplace(parties.wallet->GetAccount());
        Engine::WaitForFuture sync{parties.account->Sync(*parties.provider)};
        co_await sync;
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("Unable to synchronise the account: {0}", e.what());
        co_return std::nullopt;
    }
    co_return parties.account->Nonce();
}

Engine::Routine<> TokenPayment::SendOwnerShareCo(TokenTransfer transfer,
                                                 std::optional<std::int64_t> keptNonce,
                                                 std::function<void(std::int64_t)> keep) {
    std::shared_ptr<ZorvekProvider> provider = CreateProvider();
    if (!keptNonce) {
        // The key is copied here because the transfer, moved into PayCo below, still needs it. A
        // null provider comes back as no nonce, so nothing is kept or sent.
        Engine::Routine<std::optional<std::int64_t>> nonce = NonceCo(provider, transfer.privateKey);
        keptNonce = co_await nonce;
        if (!keptNonce) {
            Engine::Log::Error("Unable to send the owner's share: the shop account cannot be read");
            co_return;
        }
        // Example: nonce 7 is read, kept and used, and the app stops. The next run passes 7 and
        // skips the read; a fresh read could give 8 and pay the share twice.
        keep(*keptNonce);
    }
    transfer.nonce = keptNonce;
    Engine::Routine<TokenPaymentResult> pay = PayCo(std::move(provider), std::move(transfer));
    co_await pay;
}

Engine::Routine<PaymentOutcome> TokenPayment::ConfirmCo(std::string hash, Online::ConfirmationPolicy policy) {
    double waited = 0;
    double wait = policy.firstRetrySeconds;
    while (true) {
        Online::GameServerCall call{Online::GameServerRequest::PaymentConfirmation(hash)};
        Online::GameServerReply reply = co_await call;
        if (!reply.transportFailed) {
            if (reply.text == "success") {
                co_return PaymentOutcome::Success;
            }
            if (reply.text == "fail") {
                co_return PaymentOutcome::Fail;
            }
        }
        // The next wait is counted before it starts; time spent in the calls is not counted. A
        // limit of 0 or less never gives up. With first retry 2, backOff 2, maximum 10 and limit
        // 30, the waits are 2, 4, 8 and 10, together 24; another 10 would make 34, so an
        // indefinite fifth answer ends Undecided.
        if (policy.giveUpSeconds > 0 && waited + wait > policy.giveUpSeconds) {
            co_return PaymentOutcome::Undecided;
        }
        co_await Engine::WaitForSeconds{wait};
        waited += wait;
        // The larger of the two bounds is the cap, so a maximum set below the first retry does not
        // shorten the waits.
        wait = std::min(wait * policy.backOff, std::max(policy.maxRetrySeconds, policy.firstRetrySeconds));
    }
}

std::string TokenPayment::AmountText(Engine::Decimal amount) {
    std::string text = amount.ToString();
    // Only text with a decimal point is trimmed, or 100 would become 1. "166.50" loses its last
    // zero; "166.00" is cut to "166." and then loses the point.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

// Converts to float and back and compares. 166.5 survives; 16777217 becomes 16777216, as a float
// holds 24 significant bits, and is refused.
std::optional<float> TokenPayment::ChainAmount(Engine::Decimal amount) {
    const float value = amount.ToFloat();
    if (Engine::Decimal::FromDouble(static_cast<double>(value)) != amount) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> TokenPayment::HashOf(const zorveksdk::provider::Dto::BroadcastResult& result) {
    if (!result.TxHash || result.TxHash->size() < HashLength) {
        return std::nullopt;
    }
    std::string hash = result.TxHash->substr(0, HashLength);
    if (!Engine::Hex::IsHex(hash, HashLength)) {
        return std::nullopt;
    }
    return hash;
}

}  // namespace Brisko::Game::Logic::Shop
