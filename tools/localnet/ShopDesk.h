#pragma once
// The game server's side of a shop payment. An applied transaction counts as a purchase when its transfers
// to the shop's receiving address, in one token, come to at least the price less the fee of an item the
// shop sells in that token (prices from the game's own shop configuration; the pet is paid in RUXO,
// everything else in ZVQ), and only once per hash. When the server holds the shop account's key it pays
// the owner's share of that price from the shop account, in the same SQLite transaction that marks the
// hash as used, so it is paid exactly once.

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
};

class ShopDesk {
public:
    static constexpr std::string_view ZvqToken = "ZVQ-2U7V";
    static constexpr std::string_view RuxoToken = "RUXO-3EX7";

    // Nothing, with `error` set, when the share is asked for but its settings are unusable. A receiving
    // address that is not one is logged, and payments are then never confirmed.
    static std::unique_ptr<ShopDesk> Create(Database& db, GameStore& store, Ledger& ledger, ChainNode& node,
                                            const ShopSettings& settings, std::string& error);
    ~ShopDesk();
    ShopDesk(const ShopDesk&) = delete;
    ShopDesk& operator=(const ShopDesk&) = delete;

    const std::optional<std::string>& Address() const { return _address; }
    bool PaysOwnerShare() const { return _ownerAddress.has_value(); }

    // "success" or "fail" for a transaction the ledger applied.
    std::string Confirm(const TransactionRecord& record);

private:
    ShopDesk(Database& db, GameStore& store, Ledger& ledger, ChainNode& node)
        : _db(db), _store(store), _ledger(ledger), _node(node) {}

    // Each token's item prices in whole tokens, ascending; read from the game's configuration once.
    const std::map<std::string, std::vector<std::int64_t>>& Prices();
    // The owner's share of a purchase at `price` whole tokens, signed with the shop account's key and
    // submitted to the node like any transaction; its hash, or the reason none was paid.
    std::pair<std::optional<std::string>, std::string> PayOwnerShare(const std::string& purchase,
                                                                     const TokenInfo& token,
                                                                     std::int64_t price);

    Database& _db;
    GameStore& _store;
    Ledger& _ledger;
    ChainNode& _node;
    std::optional<std::string> _address;
    std::optional<std::string> _ownerAddress;
    PublicKey _shopKey{};
    std::array<unsigned char, 64> _secretKey{};
    std::once_flag _pricesRead;
    std::map<std::string, std::vector<std::int64_t>> _prices;
};

}  // namespace Brisko::Localnet
