#pragma once
// The chain's state: tokens, per-address nonces and balances (in each token's smallest unit), and
// the transactions the node applied or refused. Addresses are canonical lower-case bech32 texts.

#include "localnet/Database.h"
#include "localnet/UnixTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Localnet {

struct TokenInfo {
    std::string id;
    std::string name;
    std::string ticker;
    std::int64_t precision = 0;
    // The flat fee of one transaction paying its fee in this token, in smallest units.
    std::int64_t fee = 0;
};

struct TransferRecord {
    std::string receiver;
    std::string token;
    std::int64_t amount = 0;
};

struct LedgerTransaction {
    std::string hash;
    std::string sender;
    std::int64_t nonce = 0;
    std::vector<TransferRecord> transfers;
    std::string feeToken;
    std::int64_t feeAmount = 0;
    std::string message;
};

struct TransactionRecord {
    LedgerTransaction tx;
    // "applied" or "rejected".
    std::string status;
    std::string reason;
    std::int64_t block = 0;
    std::int64_t createdAt = 0;
};

struct ChainAccountState {
    std::string address;
    std::int64_t nonce = 0;
    std::map<std::string, std::int64_t> balances;
};

enum class ApplyOutcome { Applied, AlreadyApplied, WrongNonce, InsufficientFunds, UnknownToken, Overflow };
enum class MintOutcome { Minted, UnknownToken, BadAmount, Overflow };

const char* ApplyOutcomeText(ApplyOutcome outcome);

class Ledger {
public:
    static constexpr const char* Applied = "applied";
    static constexpr const char* Rejected = "rejected";
    // A decoded hash is remembered this long (the game server reports it "pending" meanwhile).
    static constexpr std::int64_t DecodeLifetimeSeconds = 120;
    // What a refused broadcast keeps of its message.
    static constexpr size_t RejectedMessageBytes = 256;

    explicit Ledger(Database& db, UnixClock clock = UnixTimeSeconds) : _db(db), _clock(std::move(clock)) {}

    std::int64_t Now() const { return _clock(); }

    std::vector<TokenInfo> Tokens();
    std::optional<TokenInfo> FindToken(const std::string& id);
    // What was minted less what was burnt (saturating).
    std::int64_t CirculatingSupply(const std::string& token);
    // Fees are burnt: the sum of the fees applied transactions paid in the token (saturating).
    std::int64_t BurnedFees(const std::string& token);

    ChainAccountState Account(const std::string& address);
    std::int64_t Balance(const std::string& address, const std::string& token);
    // True once the address received or held anything, or signed anything the node was given.
    bool HasHistory(const std::string& address);

    MintOutcome Mint(const std::string& address, const std::string& token, std::int64_t amount);

    // Checks nonce and funds and applies transfers, fee and nonce increment in one SQLite transaction
    // (a savepoint when the caller has one open).
    ApplyOutcome Apply(const LedgerTransaction& tx);
    // Keeps a refused broadcast for the admin listing, with its message cut to RejectedMessageBytes; an
    // applied transaction is never overwritten.
    void RecordRejected(const LedgerTransaction& tx, const std::string& reason);
    std::optional<TransactionRecord> FindTransaction(const std::string& hash);
    std::vector<TransactionRecord> Transactions();

    // Remembers the hash and forgets those decoded DecodeLifetimeSeconds ago or longer.
    void NoteDecoded(const std::string& hash);
    // When the hash was decoded, while it is remembered.
    std::optional<std::int64_t> DecodedAt(const std::string& hash);

private:
    void SetBalance(const std::string& address, const std::string& token, std::int64_t amount);
    void Record(const LedgerTransaction& tx, const char* status, const std::string& reason,
                std::int64_t block, const std::string& message);
    std::vector<TransferRecord> Transfers(const std::string& hash);

    Database& _db;
    UnixClock _clock;
};

}  // namespace Brisko::Localnet
