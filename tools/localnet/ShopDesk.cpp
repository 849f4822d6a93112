#include "localnet/ShopDesk.h"

#include "content/ConfigReader.h"
#include "engine/base/Log.h"
#include "localnet/NodeTransaction.h"
#include "localnet/TokenAmount.h"

#include <sodium.h>

#include <algorithm>

namespace Brisko::Localnet {

namespace {

std::int64_t Power10(std::int64_t exponent) {
    std::int64_t value = 1;
    for (std::int64_t i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

}  // namespace

std::unique_ptr<ShopDesk> ShopDesk::Create(Database& db, GameStore& store, Ledger& ledger, ChainNode& node,
                                           const ShopSettings& settings, std::string& error) {
    std::unique_ptr<ShopDesk> desk(new ShopDesk(db, store, ledger, node));
    if (settings.keyHex || settings.ownerAddress) {
        auto seed = settings.keyHex ? ChainReply::FromHex(*settings.keyHex) : std::nullopt;
        if (!seed || seed->size() != 32) {
            error = "The shop account's key must be 64 hexadecimal characters";
            return nullptr;
        }
        auto owner = settings.ownerAddress ? ChainAddress::Canonical(*settings.ownerAddress) : std::nullopt;
        if (!owner) {
            error = "The owner's share needs the owner's zrv address beside the shop account's key";
            return nullptr;
        }
        if (sodium_init() < 0 ||
            crypto_sign_seed_keypair(desk->_shopKey.data(), desk->_secretKey.data(), seed->data()) != 0) {
            error = "Unable to derive the shop account from its key";
            return nullptr;
        }
        sodium_memzero(seed->data(), seed->size());
        desk->_ownerAddress = owner;
        desk->_address = ChainAddress::FromPublicKey(desk->_shopKey);
    }
    if (settings.address && !settings.address->empty()) {
        desk->_address = ChainAddress::Canonical(*settings.address);
        if (!desk->_address) {
            Engine::Log::ErrorFormat("The shop address is not a valid zrv address: {0}", *settings.address);
        }
    }
    if (desk->_ownerAddress) {
        Engine::Log::DebugFormat("The game server pays the owner's share of each purchase from {0} to {1}",
                                 ChainAddress::FromPublicKey(desk->_shopKey), *desk->_ownerAddress);
    }
    return desk;
}

ShopDesk::~ShopDesk() {
    sodium_memzero(_secretKey.data(), _secretKey.size());
}

const std::map<std::string, std::vector<std::int64_t>>& ShopDesk::Prices() {
    std::call_once(_pricesRead, [this] {
        auto config = Content::ConfigReader::Load().config;
        for (const auto& item : config->ShopConfig().ItemsData()) {
            const Engine::Decimal amount = item->Price().Amount();
            if (Engine::Decimal::Truncate(amount) != amount || amount.IsNegative()) {
                continue;
            }
            // The game pays the pet in RUXO and everything else in ZVQ.
            _prices[std::string(item->Title() == "Pet" ? RuxoToken : ZvqToken)].push_back(amount.ToInt64());
        }
        for (auto& [token, prices] : _prices) {
            std::sort(prices.begin(), prices.end());
        }
        if (_prices.empty()) {
            Engine::Log::Error("The game's shop configuration names no prices; no payment is confirmed");
        }
    });
    return _prices;
}

std::string ShopDesk::Confirm(const TransactionRecord& record) {
    if (!_address) {
        Engine::Log::Warning("No shop address is configured; payment confirmations answer \"fail\"");
        return "fail";
    }
    std::map<std::string, std::int64_t> paid;
    for (const TransferRecord& transfer : record.tx.transfers) {
        if (transfer.receiver == *_address &&
            __builtin_add_overflow(paid[transfer.token], transfer.amount, &paid[transfer.token])) {
            return "fail";
        }
    }
    // The dearest item the payment covers, in the first token that covers one.
    std::optional<TokenInfo> token;
    std::int64_t price = 0;
    for (const auto& [id, amount] : paid) {
        auto prices = Prices().find(id);
        auto info = _ledger.FindToken(id);
        if (prices == Prices().end() || !info) {
            continue;
        }
        const std::int64_t unit = Power10(info->precision);
        for (std::int64_t candidate : prices->second) {
            if (candidate <= INT64_MAX / unit && candidate * unit - info->fee <= amount) {
                token = info;
                price = candidate;
            }
        }
        if (token) {
            break;
        }
    }
    if (!token) {
        Engine::Log::WarningFormat("Transaction {0} pays the shop less than any price less the fee",
                                   record.tx.hash);
        return "fail";
    }

    Database::Transaction transaction(_db);
    if (_store.HasPurchase(record.tx.hash)) {
        Engine::Log::WarningFormat("Transaction {0} has paid for a purchase already", record.tx.hash);
        return "fail";
    }
    auto [shareHash, shareNote] = PayOwnerShare(record.tx.hash, *token, price);
    _store.RecordPurchase(PurchaseRecord{record.tx.hash, token->id, paid[token->id], price, shareHash,
                                         shareNote, _store.Now()});
    transaction.Commit();
    return "success";
}

std::pair<std::optional<std::string>, std::string> ShopDesk::PayOwnerShare(const std::string& purchase,
                                                                           const TokenInfo& token,
                                                                           std::int64_t price) {
    if (!_ownerAddress) {
        return {std::nullopt, "the server holds no shop key"};
    }
    // As the game computes it: half of the price less two fees, sent less its own fee.
    const std::int64_t unit = Power10(token.precision);
    const std::int64_t fee = token.fee / unit;
    const std::int64_t sent = (price - 2 * fee) / 2 - fee;
    if (sent <= 0) {
        return {std::nullopt, "the share does not cover its fee"};
    }
    NodeTransaction tx;
    tx.nonce = static_cast<std::uint64_t>(_ledger.Account(ChainAddress::FromPublicKey(_shopKey)).nonce);
    tx.sender = _shopKey;
    tx.contracts.push_back(NodeContract{0, *ChainAddress::Decode(*_ownerAddress), sent * unit, token.id});
    const std::string message = "Corvalo Brisko Shop income: " + std::to_string(sent) + " " + token.id;
    tx.data.push_back(Bytes(message.begin(), message.end()));
    tx.kAppFee = token.fee;
    tx.kdaFeeToken = token.id;
    tx.kdaFeeAmount = token.fee;
    const std::string hash = tx.Hash();
    auto digest = ChainReply::FromHex(hash);
    Bytes signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, digest->data(), digest->size(), _secretKey.data());
    tx.signatures.push_back(std::move(signature));
    const ChainNode::Submission submission = _node.Submit(tx);
    const std::string refusal = !submission.refusal.empty() ? submission.refusal
                                : submission.outcome != ApplyOutcome::Applied
                                    ? ApplyOutcomeText(submission.outcome)
                                    : std::string();
    if (!refusal.empty()) {
        Engine::Log::ErrorFormat("Unable to pay the owner's share of purchase {0}: {1}", purchase, refusal);
        return {std::nullopt, refusal};
    }
    Engine::Log::DebugFormat("Paid the owner's share of purchase {0}: {1} {2} in {3}", purchase, sent,
                             token.id, hash);
    return {hash, ""};
}

}  // namespace Brisko::Localnet
