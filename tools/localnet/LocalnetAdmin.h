#pragma once
// The admin operations of brisko-localnet. They work on the data file directly, so the command line
// can use them while a server runs, and tests can call them on a running in-process server.

#include "localnet/GameStore.h"
#include "localnet/Ledger.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Localnet {

struct AdminResult {
    bool ok = false;
    // The error on failure; a short confirmation on success.
    std::string message;
};

class LocalnetAdmin {
public:
    LocalnetAdmin(GameStore& store, Ledger& ledger) : _store(store), _ledger(ledger) {}

    // `amount` in tokens ("166", "2.5"), at most the token's precision in decimals.
    AdminResult Mint(const std::string& address, const std::string& token, const std::string& amount);
    // `units` in the token's smallest unit.
    AdminResult MintUnits(const std::string& address, const std::string& token, std::int64_t units);

    AdminResult SetRound(std::int64_t round);
    AdminResult SetRoundMarker(std::int64_t marker);
    AdminResult SetMaintenance(bool on);
    // The next `count` payment confirmations answer "pending" whatever the ledger says.
    AdminResult SetForcedPending(std::int64_t count);
    // Every payment confirmation answers "pending" until SetForcedPending(0).
    AdminResult SetForcedPendingForever();
    AdminResult SetPrizePool(const std::string& text);

    std::vector<OutboxMessage> Outbox(const std::optional<std::string>& email);
    std::vector<TransactionRecord> Transactions();
    // Smallest units; 0 for an unknown address, nothing for an invalid address.
    std::optional<std::int64_t> Balance(const std::string& address, const std::string& token);
    std::optional<std::int64_t> Nonce(const std::string& address);

    GameStore& Store() { return _store; }
    Ledger& Chain() { return _ledger; }

private:
    GameStore& _store;
    Ledger& _ledger;
};

}  // namespace Brisko::Localnet
