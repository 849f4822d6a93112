#pragma once
// The game server's side of a shop payment. An applied transaction counts as a purchase when its transfers
// to the shop's receiving address, in one token, come to at least the price less the fee of an item the
// shop sells in that token (prices from the game's own shop configuration; the pet is paid in RUXO,
// everything else in ZVQ), or when it pays Buyer's receiving address at least Buyer's price less the fee in
// ZVQ; and only once per hash. When the server holds the shop account's key it pays the owner's share of
// that price from the shop account, in the same SQLite transaction that marks the hash as used, so it is
// paid exactly once.

#include "localnet/ChainAddress.h"
#include "localnet/ChainNode.h"
#include "localnet/Database.h"
#include "localnet/GameStore.h"
#include "localnet/Ledger.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Localnet {

struct ShopSettings {
    // The receiver of payments; the key's own address when only the key is given.
    std::optional<std::string> address;
    // The owner's share goes here; paid only when the key is given too.
    std::optional<std::string> ownerAddress;
    // The shop account's private key, 64 hexadecimal characters.
    std::optional<std::string> keyHex;
    // Buyer's receiving address and its one price (whole ZVQ including the fee), and the owner of its
    // share (paid with the shop account's key).
    std::optional<std::string> buyerAddress;
    std::optional<std::int64_t> buyerPrice;
    std::optional<std::string> buyerOwnerAddress;
};

class ShopDesk {
public:
    static constexpr std::string_view ZvqToken = "ZVQ-2U7V";
    static constexpr std::string_view RuxoToken = "RUXO-3EX7";
    // Buyer pays its owner a share from this price on, as the game's Buyer does.
    static constexpr std::int64_t BuyerShareFromPrice = 399;

    // Nothing, with `error` set, when the share is asked for but its settings are unusable. A receiving
    // address that is not one is logged, and payments are then never confirmed.
    static std::unique_ptr<ShopDesk> Create(Database& db, GameStore& store, Ledger& ledger, ChainNode& node,
                                            const ShopSettings& settings, std::string& error);
    ~ShopDesk();
    ShopDesk(const ShopDesk&) = delete;
    ShopDesk& operator=(const ShopDesk&) = delete;

    const std::optional<std::string>& Address() const { return _address; }

    // "success" or "fail" for a transaction the ledger applied.
    std::string Confirm(const TransactionRecord& record);

private:
    ShopDesk(Database& db, GameStore& store, Ledger& ledger, ChainNode& node)
        : _db(db), _store(store), _ledger(ledger), _node(node) {}

    // What a payment bought: the price it covers in its token, and whose rule its owner's share follows.
    struct Cover {
        TokenInfo token;
        std::int64_t paid = 0;
        std::int64_t price = 0;
        bool buyer = false;
    };
    // Each token's item prices in whole tokens, ascending; read from the game's configuration once.
    const std::map<std::string, std::vector<std::int64_t>>& Prices();
    std::optional<Cover> ShopCover(const TransactionRecord& record);
    std::optional<Cover> BuyerCover(const TransactionRecord& record);
    // The owner's share of a purchase as the game computes it (the shop's or Buyer's rule), signed with the
    // shop account's key and submitted to the node like any transaction; its hash, or why none was paid.
    std::pair<std::optional<std::string>, std::string> PayOwnerShare(const std::string& purchase,
                                                                     const Cover& cover);

    Database& _db;
    GameStore& _store;
    Ledger& _ledger;
    ChainNode& _node;
    std::optional<std::string> _address;
    std::optional<std::string> _ownerAddress;
    std::optional<std::string> _buyerAddress;
    std::int64_t _buyerPrice = 0;
    std::optional<std::string> _buyerOwnerAddress;
    bool _holdsKey = false;
    PublicKey _shopKey{};
    std::array<unsigned char, 64> _secretKey{};
    std::once_flag _pricesRead;
    std::map<std::string, std::vector<std::int64_t>> _prices;
};

}  // namespace Brisko::Localnet
