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

#include <charconv>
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

Engine::Routine<> TokenPayment::PayCo(std::shared_ptr<ZorvekProvider> provider, TokenTransfer transfer,
                                      std::shared_ptr<TokenPaymentResult> result,
                                      std::function<void(const std::string&)> onSigned) {
    PaymentParties parties;
    parties.provider = std::move(provider);
    if (!parties.provider) {
        co_return;
    }
    try {
        parties.wallet.emplace(transfer.privateKeyHex);
    } catch (const std::exception&) {
        // The key text itself stays out of the log.
        Engine::Log::Error("Unable to pay: the stored private key is not a usable key");
        co_return;
    }
    parties.account.emplace(parties.wallet->GetAccount());
    try {
        Engine::WaitForFuture sync{parties.account->Sync(*parties.provider)};
        co_await sync;
    } catch (const std::exception& e) {
        // The payment goes on with the account as it is (nonce 0); the node then judges the nonce.
        Engine::Log::ErrorFormat("Unable to synchronise the account: {0}", e.what());
    }
    try {
        const std::string from = parties.account->Address().ToString();
        Engine::WaitForFuture send{parties.provider->SendWithMessage(
            from, parties.account->Nonce(), transfer.toAddress, static_cast<float>(transfer.amount),
            transfer.message, transfer.token, transfer.token)};
        zorveksdk::provider::Dto::Transaction tx = co_await send;
        Engine::WaitForFuture decode{parties.provider->Decode(tx)};
        zorveksdk::provider::Dto::TransactionAPI decoded = co_await decode;
        if (!decoded.Hash || decoded.Hash->empty()) {
            Engine::Log::Error("Unable to pay: the node decoded the transaction without a hash");
            co_return;
        }
        tx.AddSignature(parties.wallet->SignHex(*decoded.Hash));
        const std::string signedHash = decoded.Hash->substr(0, HashLength);
        const bool confirmable = Engine::Hex::IsHex(signedHash, HashLength);
        if (onSigned && confirmable) {
            onSigned(signedHash);
        }
        Engine::WaitForFuture broadcastCall{parties.provider->Broadcast(tx)};
        try {
            zorveksdk::provider::Dto::BroadcastResult broadcast = co_await broadcastCall;
            Engine::Log::DebugFormat("Broadcast: {0}", broadcast.String());
            if (std::optional<std::string> hash = HashOf(broadcast)) {
                result->hash = std::move(*hash);
            }
        } catch (const zorveksdk::provider::APIException& e) {
            // The node answered and refused the transaction: nothing was paid.
            Engine::Log::ErrorFormat("Unable to pay: {0}", e.what());
        } catch (const std::exception& e) {
            Engine::Log::ErrorFormat("Unable to pay: the broadcast got no usable answer: {0}", e.what());
            if (confirmable) {
                result->unansweredHash = signedHash;
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("Unable to pay: {0}", e.what());
    }
}

Engine::Routine<> TokenPayment::ConfirmCo(std::string hash, std::shared_ptr<PaymentOutcome> outcome) {
    while (true) {
        Online::GameServerCall call{Online::GameServerRequest::PaymentConfirmation(hash)};
        Online::GameServerReply reply = co_await call;
        if (!reply.transportFailed) {
            if (reply.text == "success") {
                *outcome = PaymentOutcome::Success;
                co_return;
            }
            if (reply.text == "fail") {
                *outcome = PaymentOutcome::Fail;
                co_return;
            }
        }
        co_await Engine::WaitForSeconds{ConfirmationRetrySeconds};
    }
}

std::string TokenPayment::AmountText(double amount) {
    char text[64];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, static_cast<float>(amount), std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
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
