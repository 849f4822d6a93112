/*
 * Decides whether a ledger transaction pays for a purchase and passes a share of it on to an
 * owner. Create validates the settings and derives the signing key. Confirm then tries the shop's
 * price list and after it Buyer's single price, refuses a transaction that was used before, has
 * the share paid through the node and records the purchase. The Cover found by the price check
 * carries token, amount and price from there to the share calculation.
 */
#include "localnet/ShopDesk.h"

#include "content/ConfigReader.h"
#include "engine/base/Log.h"
#include "localnet/NodeTransaction.h"
#include "localnet/TokenAmount.h"

#include <sodium.h>

#include <algorithm>

namespace Brisko::Localnet {

namespace {

// Runs in plain 64-bit arithmetic, so the exponent must not exceed 18; zero or less gives 1.
std::int64_t Power10(std::int64_t exponent) {
    std::int64_t value = 1;
    for (std::int64_t i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

}  // namespace

// Returns null with `error` set when the key, owner or Buyer settings are unusable. A malformed
// shop address is only logged.
std::unique_ptr<ShopDesk> ShopDesk::Create(Database& db, GameStore& store, Ledger& ledger, ChainNode& node,
                                           const ShopSettings& settings, std::string& error) {
    std::unique_ptr<ShopDesk> desk(new ShopDesk(db, store, ledger, node));
    // A missing text and a malformed one give the same error. The result is the canonical form,
    // which later string comparisons with transfer receivers rely on.
    auto address = [&](const std::optional<std::string>& text,
                       const char* what) -> std::optional<std::string> {
        auto canonical = text ? ChainAddress::Canonical(*text) : std::nullopt;
        if (!canonical) {
            error = std::string(what) + " must be a zrv address";
        }
        return canonical;
    };
    // An owner's address alone also enters this block, because a share cannot be signed without
    // the key; the missing key is then reported as an error.
    if (settings.keyHex || settings.ownerAddress || settings.buyerOwnerAddress) {
        auto seed = settings.keyHex ? ChainReply::FromHex(*settings.keyHex) : std::nullopt;
        if (!seed || seed->size() != 32) {
            error = "The shop account's key must be 64 hexadecimal characters";
            return nullptr;
        }
        // sodium_init returns 1 when the library is already initialised, so only a negative result
        // is a failure.
        if (sodium_init() < 0 ||
            crypto_sign_seed_keypair(desk->_shopKey.data(), desk->_secretKey.data(), seed->data()) != 0) {
            error = "Unable to derive the shop account from its key";
            return nullptr;
        }
        // Freeing the buffer would leave the seed's bytes in memory; sodium_memzero is not
        // optimised away.
        sodium_memzero(seed->data(), seed->size());
        desk->_holdsKey = true;
        // The key's own address is the default place for payments; an explicit shop address
        // further down replaces it.
        desk->_address = ChainAddress::FromPublicKey(desk->_shopKey);
        if (!settings.ownerAddress && !settings.buyerOwnerAddress) {
            error = "The shop account's key needs the owner's zrv address it pays shares to";
            return nullptr;
        }
        if (settings.ownerAddress &&
            !(desk->_ownerAddress = address(settings.ownerAddress, "The owner's address"))) {
            return nullptr;
        }
    }
    // Any one of the Buyer settings makes both the address and a positive price mandatory.
    if (settings.buyerAddress || settings.buyerPrice || settings.buyerOwnerAddress) {
        if (!(desk->_buyerAddress = address(settings.buyerAddress, "Buyer's receiving address"))) {
            return nullptr;
        }
        if (!settings.buyerPrice || *settings.buyerPrice <= 0) {
            error = "Buyer's receiving address needs Buyer's price in whole ZVQ";
            return nullptr;
        }
        desk->_buyerPrice = *settings.buyerPrice;
        if (settings.buyerOwnerAddress &&
            !(desk->_buyerOwnerAddress = address(settings.buyerOwnerAddress, "Buyer's owner address"))) {
            return nullptr;
        }
    }
    // Comes after the key block so that the explicit address wins. If it is malformed, the shop is
    // left with no address, even when the key had supplied one, and ShopCover then covers nothing.
    if (settings.address && !settings.address->empty()) {
        desk->_address = ChainAddress::Canonical(*settings.address);
        if (!desk->_address) {
            Engine::Log::ErrorFormat("The shop address is not a valid zrv address: {0}", *settings.address);
        }
    }
    // An owner's address is set only when the key block has run, so _shopKey is filled whenever
    // this logs.
    for (const auto& owner : {desk->_ownerAddress, desk->_buyerOwnerAddress}) {
        if (owner) {
            Engine::Log::DebugFormat("The game server pays owner's shares from {0} to {1}",
                                     ChainAddress::FromPublicKey(desk->_shopKey), *owner);
        }
    }
    return desk;
}

ShopDesk::~ShopDesk() {
    sodium_memzero(_secretKey.data(), _secretKey.size());
}

// Read once, on the first call; threads arriving meanwhile wait in call_once. Later calls return
// the same map, so iterators from separate calls can be compared.
const std::map<std::string, std::vector<std::int64_t>>& ShopDesk::Prices() {
    std::call_once(_pricesRead, [this] {
        auto config = Content::ConfigReader::Load().config;
        for (const auto& item : config->ShopConfig().ItemsData()) {
            const Engine::Decimal amount = item->Price().Amount();
            // Prices are compared as whole tokens, so a price such as 3.5 is left out rather than
            // rounded.
            if (Engine::Decimal::Truncate(amount) != amount || amount.IsNegative()) {
                continue;
            }
            // The game pays the pet in RUXO and everything else in ZVQ.
            _prices[std::string(item->Title() == "Pet" ? RuxoToken : ZvqToken)].push_back(amount.ToInt64());
        }
        // ShopCover depends on ascending order to end at the dearest covered price.
        for (auto& [token, prices] : _prices) {
            std::sort(prices.begin(), prices.end());
        }
        if (_prices.empty()) {
            Engine::Log::Error("The game's shop configuration names no prices; no payment is confirmed");
        }
    });
    return _prices;
}

namespace {

// What a transaction moved to one address, by token; nothing when a sum overflows.
std::optional<std::map<std::string, std::int64_t>> PaidTo(const TransactionRecord& record,
                                                          const std::string& address) {
    // Several transfers of one token to the address add up. A token gets an entry, starting at
    // zero, only when a transfer to this address names it.
    std::map<std::string, std::int64_t> paid;
    for (const TransferRecord& transfer : record.tx.transfers) {
        if (transfer.receiver == address &&
            __builtin_add_overflow(paid[transfer.token], transfer.amount, &paid[transfer.token])) {
            return std::nullopt;
        }
    }
    return paid;
}

// Whether `amount` units cover `price` whole tokens less the token's fee.
bool Covers(std::int64_t amount, std::int64_t price, const TokenInfo& token) {
    const std::int64_t unit = Power10(token.precision);
    // The division comes first so that the multiplication after it cannot overflow; a price too
    // large to express in units counts as not covered.
    return price <= INT64_MAX / unit && price * unit - token.fee <= amount;
}

}  // namespace

// Gives nothing when no shop address is set or a sum overflowed. Tokens are tried in the order of
// their ids, not in the order of the transfers.
std::optional<ShopDesk::Cover> ShopDesk::ShopCover(const TransactionRecord& record) {
    auto paid = _address ? PaidTo(record, *_address) : std::nullopt;
    if (!paid) {
        return std::nullopt;
    }
    // The dearest item the payment covers, in the first token that covers one.
    for (const auto& [id, amount] : *paid) {
        auto prices = Prices().find(id);
        auto token = _ledger.FindToken(id);
        if (prices == Prices().end() || !token) {
            continue;
        }
        std::optional<Cover> cover;
        // Each covered price overwrites the one before: with prices 10, 20 and 50, no fee and 20
        // tokens paid, the result is 20.
        for (std::int64_t price : prices->second) {
            if (Covers(amount, price, *token)) {
                cover = Cover{*token, amount, price, false};
            }
        }
        if (cover) {
            return cover;
        }
    }
    return std::nullopt;
}

// Accepts one token, ZVQ, at one configured price, unlike ShopCover with its list.
std::optional<ShopDesk::Cover> ShopDesk::BuyerCover(const TransactionRecord& record) {
    auto paid = _buyerAddress ? PaidTo(record, *_buyerAddress) : std::nullopt;
    auto token = paid ? _ledger.FindToken(std::string(ZvqToken)) : std::nullopt;
    if (!token) {
        return std::nullopt;
    }
    // Yields zero when the transaction moved no ZVQ to this address.
    const std::int64_t amount = (*paid)[token->id];
    if (!Covers(amount, _buyerPrice, *token)) {
        return std::nullopt;
    }
    // The final true marks the purchase as Buyer's, by which PayOwnerShare picks the owner and the
    // formula.
    return Cover{*token, amount, _buyerPrice, true};
}

// Answers "success" or "fail" as text. The shop's prices go first, so a transaction that satisfies
// both counts as the shop's.
std::string ShopDesk::Confirm(const TransactionRecord& record) {
    if (!_address && !_buyerAddress) {
        Engine::Log::Warning("No shop address is configured; payment confirmations answer \"fail\"");
        return "fail";
    }
    std::optional<Cover> cover = ShopCover(record);
    if (!cover) {
        cover = BuyerCover(record);
    }
    if (!cover) {
        Engine::Log::WarningFormat("Transaction {0} pays the shop less than any price less the fee",
                                   record.tx.hash);
        return "fail";
    }

    // Opened before the duplicate check and committed after the record, so that the check, the
    // share payment and the record fall within one database transaction.
    Database::Transaction transaction(_db);
    if (_store.HasPurchase(record.tx.hash)) {
        Engine::Log::WarningFormat("Transaction {0} has paid for a purchase already", record.tx.hash);
        return "fail";
    }
    // A share that cannot be paid does not fail the purchase: the hash stays empty, the note holds
    // the reason, and both are recorded.
    auto [shareHash, shareNote] = PayOwnerShare(record.tx.hash, *cover);
    _store.RecordPurchase(PurchaseRecord{record.tx.hash, cover->token.id, cover->paid, cover->price,
                                         shareHash, shareNote, _store.Now()});
    transaction.Commit();
    return "success";
}

// Returns the transfer's hash with an empty note, or no hash with the reason.
std::pair<std::optional<std::string>, std::string> ShopDesk::PayOwnerShare(const std::string& purchase,
                                                                           const Cover& cover) {
    const std::optional<std::string>& owner = cover.buyer ? _buyerOwnerAddress : _ownerAddress;
    if (!_holdsKey || !owner) {
        return {std::nullopt, "the server holds no shop key"};
    }
    const TokenInfo& token = cover.token;
    const std::int64_t unit = Power10(token.precision);
    // Whole tokens only: a fee of 500000 at precision 6 counts as 0 in the share, while the
    // transfer below still states the full fee.
    const std::int64_t fee = token.fee / unit;
    // As the game computes it. The shop: half of the price less two fees, sent less its own fee. Buyer:
    // above 398, half of the price less two fees (it may be half a token), sent whole.
    std::int64_t units = 0;
    std::string amount;
    if (cover.buyer) {
        if (cover.price < BuyerShareFromPrice) {
            return {std::nullopt, "no share below Buyer's threshold"};
        }
        // Halving the unit instead of the price keeps the half token: price 401 with fee 1 gives
        // 399 halves, sent as 199.5 tokens.
        units = (cover.price - 2 * fee) * (unit / 2);
        amount = std::to_string((cover.price - 2 * fee) / 2) + ((cover.price - 2 * fee) % 2 != 0 ? ".5" : "");
    } else {
        // Integer division drops an odd remainder: with fee 1, prices 100 and 101 both send 48.
        const std::int64_t sent = (cover.price - 2 * fee) / 2 - fee;
        units = sent * unit;
        amount = std::to_string(sent);
    }
    // Small prices end here: price 4 with fee 1 leaves 2 / 2 - 1 = 0.
    if (units <= 0) {
        return {std::nullopt, "the share does not cover its fee"};
    }
    const std::string message =
        (cover.buyer ? "Corvalo Match Shop: " : "Corvalo Brisko Shop income: ") + amount + " " + token.id;

    // Version, chain id, permission and bandwidth fee keep their defaults, which are hashed as
    // well.
    NodeTransaction tx;
    tx.nonce = static_cast<std::uint64_t>(_ledger.Account(ChainAddress::FromPublicKey(_shopKey)).nonce);
    tx.sender = _shopKey;
    // Decoding succeeds because Create stored the owner's address only after accepting it as
    // canonical.
    tx.contracts.push_back(NodeContract{0, *ChainAddress::Decode(*owner), units, token.id});
    tx.data.push_back(Bytes(message.begin(), message.end()));
    tx.kAppFee = token.fee;
    tx.kdaFeeToken = token.id;
    tx.kdaFeeAmount = token.fee;
    // Every hashed field must be set by now; a later change would make the signature fail. Adding
    // the signature itself does not alter the hash.
    const std::string hash = tx.Hash();
    // Signs the 32 raw digest bytes, not their hexadecimal text, because SignedBySender verifies
    // against those.
    auto digest = ChainReply::FromHex(hash);
    Bytes signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, digest->data(), digest->size(), _secretKey.data());
    tx.signatures.push_back(std::move(signature));
    const ChainNode::Submission submission = _node.Submit(tx);
    // Joins two kinds of failure, the node's own refusal text and an outcome other than Applied;
    // an empty string means the transfer went through.
    const std::string refusal = !submission.refusal.empty() ? submission.refusal
                                : submission.outcome != ApplyOutcome::Applied
                                    ? ApplyOutcomeText(submission.outcome)
                                    : std::string();
    if (!refusal.empty()) {
        Engine::Log::ErrorFormat("Unable to pay the owner's share of purchase {0}: {1}", purchase, refusal);
        return {std::nullopt, refusal};
    }
    Engine::Log::DebugFormat("Paid the owner's share of purchase {0}: {1} {2} in {3}", purchase, amount,
                             token.id, hash);
    return {hash, ""};
}

}  // namespace Brisko::Localnet
