/*
 * Keeps a token ledger in SQLite: minting raises balances, applied transactions move them, and
 * fees are burnt. Apply checks hash, nonce, tokens and funds before it writes, then stores
 * balances, nonce, burn counter and history record in one transaction; RecordRejected shares its
 * Record helper but touches no balance. SetBalance and Record open no transaction themselves and
 * rely on the one their caller holds. Readers turn rows into structs by column position and fetch
 * a transaction's transfers with a second query. Decoded hashes sit in their own table and expire
 * by the ledger's clock.
 */
#include "localnet/Ledger.h"

namespace Brisko::Localnet {

namespace {

// ReadToken picks these columns by position, so their order and its indexes must change together.
// Callers append their own WHERE or ORDER BY.
constexpr const char* SelectToken = "SELECT id, name, ticker, precision, fee FROM tokens";
// ReadTransaction depends on this order: hash is column 0 and created_at is column 9.
constexpr const char* SelectTransaction =
    "SELECT hash, sender, nonce, status, reason, block, fee_token, fee_amount, message, created_at "
    "FROM transactions";

TokenInfo ReadToken(const Statement& row) {
    return TokenInfo{row.Text(0), row.Text(1), row.Text(2), row.Int(3), row.Int(4)};
}

// Leaves tx.transfers empty, since those rows are in another table; FindTransaction and
// Transactions fill them in afterwards.
TransactionRecord ReadTransaction(const Statement& row) {
    TransactionRecord record;
    record.tx.hash = row.Text(0);
    record.tx.sender = row.Text(1);
    record.tx.nonce = row.Int(2);
    record.status = row.Text(3);
    record.reason = row.Text(4);
    record.block = row.Int(5);
    record.tx.feeToken = row.Text(6);
    record.tx.feeAmount = row.Int(7);
    record.tx.message = row.Text(8);
    record.createdAt = row.Int(9);
    return record;
}

// Caps at INT64_MAX on any overflow, which is right only for operands that are not negative. Both
// callers add to a running counter: Mint a positive amount, Apply a fee it has checked to be at
// least 0.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

}  // namespace

const char* ApplyOutcomeText(ApplyOutcome outcome) {
    switch (outcome) {
        case ApplyOutcome::Applied:
            return "applied";
        case ApplyOutcome::AlreadyApplied:
            return "transaction already applied";
        case ApplyOutcome::WrongNonce:
            return "nonce does not match the sender's account";
        case ApplyOutcome::InsufficientFunds:
            return "insufficient balance for amount and fee";
        case ApplyOutcome::UnknownToken:
            return "unknown token";
        case ApplyOutcome::Overflow:
            return "amount out of range";
    }
    return "unknown";
}

std::vector<TokenInfo> Ledger::Tokens() {
    auto select = _db.Prepare(std::string(SelectToken) + " ORDER BY id");
    std::vector<TokenInfo> tokens;
    while (select.Step()) {
        tokens.push_back(ReadToken(select));
    }
    return tokens;
}

std::optional<TokenInfo> Ledger::FindToken(const std::string& id) {
    auto select = _db.Prepare(std::string(SelectToken) + " WHERE id = ?1");
    select.Bind(1, std::string_view(id));
    if (!select.Step()) {
        return std::nullopt;
    }
    return ReadToken(select);
}

// Both counters only grow from Mint and Apply and may stop at INT64_MAX, so the difference is
// clamped at 0. An unknown token also gives 0.
std::int64_t Ledger::CirculatingSupply(const std::string& token) {
    auto select = _db.Prepare("SELECT minted, burned FROM tokens WHERE id = ?1");
    select.Bind(1, std::string_view(token));
    return select.Step() ? std::max<std::int64_t>(0, select.Int(0) - select.Int(1)) : 0;
}

std::int64_t Ledger::BurnedFees(const std::string& token) {
    auto select = _db.Prepare("SELECT burned FROM tokens WHERE id = ?1");
    select.Bind(1, std::string_view(token));
    return select.Step() ? select.Int(0) : 0;
}

// The nonce and the balances come from two queries; the read transaction holds them to one state
// of the data, so a transaction applied in between cannot pair an old nonce with new balances. An
// address without rows gets nonce 0 and an empty map, not an error.
ChainAccountState Ledger::Account(const std::string& address) {
    Database::ReadTransaction read(_db);
    ChainAccountState state;
    state.address = address;
    auto nonce = _db.Prepare("SELECT nonce FROM chain_accounts WHERE address = ?1");
    nonce.Bind(1, std::string_view(address));
    if (nonce.Step()) {
        state.nonce = nonce.Int(0);
    }
    auto balances = _db.Prepare("SELECT token, amount FROM balances WHERE address = ?1 ORDER BY token");
    balances.Bind(1, std::string_view(address));
    while (balances.Step()) {
        state.balances[balances.Text(0)] = balances.Int(1);
    }
    return state;
}

// A missing row counts as 0, so an unknown address or token cannot be told from an empty balance
// here. Mint and Apply check the token with FindToken first.
std::int64_t Ledger::Balance(const std::string& address, const std::string& token) {
    auto select = _db.Prepare("SELECT amount FROM balances WHERE address = ?1 AND token = ?2");
    select.Bind(1, std::string_view(address)).Bind(2, std::string_view(token));
    return select.Step() ? select.Int(0) : 0;
}

// A balance row counts even when its amount is 0, because SetBalance never deletes rows: an
// address that spent everything still has history. The transactions test also finds senders whose
// broadcasts were only rejected.
bool Ledger::HasHistory(const std::string& address) {
    auto select = _db.Prepare(
        "SELECT EXISTS (SELECT 1 FROM balances WHERE address = ?1) "
        "OR EXISTS (SELECT 1 FROM chain_accounts WHERE address = ?1 AND nonce > 0) "
        "OR EXISTS (SELECT 1 FROM transactions WHERE sender = ?1)");
    select.Bind(1, std::string_view(address));
    return select.Step() && select.Int(0) != 0;
}

// Stores an absolute amount, not a change. Callers read the old balance and do the overflow check
// themselves, inside the transaction that also covers this write.
void Ledger::SetBalance(const std::string& address, const std::string& token, std::int64_t amount) {
    _db.Prepare(
           "INSERT INTO balances (address, token, amount) VALUES (?1, ?2, ?3) "
           "ON CONFLICT(address, token) DO UPDATE SET amount = excluded.amount")
        .Bind(1, std::string_view(address))
        .Bind(2, std::string_view(token))
        .Bind(3, amount)
        .Run();
}

MintOutcome Ledger::Mint(const std::string& address, const std::string& token, std::int64_t amount) {
    if (amount <= 0) {
        return MintOutcome::BadAmount;
    }
    Database::Transaction transaction(_db);
    if (!FindToken(token)) {
        return MintOutcome::UnknownToken;
    }
    std::int64_t balance = Balance(address, token);
    // The sum goes back into balance only for use below; on overflow the method returns before
    // anything was written.
    if (__builtin_add_overflow(balance, amount, &balance)) {
        return MintOutcome::Overflow;
    }
    SetBalance(address, token, balance);
    auto minted = _db.Prepare("SELECT minted FROM tokens WHERE id = ?1");
    minted.Bind(1, std::string_view(token));
    // The minted counter covers all addresses and can reach its limit before a single balance
    // does. It then stays at INT64_MAX instead of refusing the mint.
    const std::int64_t total = SaturatingAdd(minted.Step() ? minted.Int(0) : 0, amount);
    _db.Prepare("UPDATE tokens SET minted = ?1 WHERE id = ?2")
        .Bind(1, total)
        .Bind(2, std::string_view(token))
        .Run();
    transaction.Commit();
    return MintOutcome::Minted;
}

// Every return before Commit leaves the ledger as it was, including the overflow return in the
// credit loop, which comes after the debits were already written. A new early return must
// therefore stay above Commit, and no write may move out of the transaction.
ApplyOutcome Ledger::Apply(const LedgerTransaction& tx) {
    Database::Transaction transaction(_db);

    auto existing = _db.Prepare("SELECT status FROM transactions WHERE hash = ?1");
    existing.Bind(1, std::string_view(tx.hash));
    // Only an applied record blocks the hash. A rejected one may be tried again, and Record then
    // replaces it.
    if (existing.Step() && existing.Text(0) == Applied) {
        return ApplyOutcome::AlreadyApplied;
    }

    auto nonce = _db.Prepare("SELECT nonce FROM chain_accounts WHERE address = ?1");
    nonce.Bind(1, std::string_view(tx.sender));
    const std::int64_t currentNonce = nonce.Step() ? nonce.Int(0) : 0;
    // The nonce must equal the stored one exactly, so a sender's transactions apply in sequence
    // without gaps. An address without a row expects 0 first, then 1.
    if (tx.nonce != currentNonce) {
        return ApplyOutcome::WrongNonce;
    }

    // What the sender must hold of each token: every amount plus the fee.
    std::map<std::string, std::int64_t> debits;
    for (const TransferRecord& transfer : tx.transfers) {
        if (!FindToken(transfer.token)) {
            return ApplyOutcome::UnknownToken;
        }
        // The map creates a missing entry as 0, so the first amount of a token needs no special
        // case. Summing per token matters: transfers of 5 and 3 plus a fee of 1 in the same token
        // need 9, and a balance of 8 is refused although it covers each part alone.
        if (transfer.amount <= 0 ||
            __builtin_add_overflow(debits[transfer.token], transfer.amount, &debits[transfer.token])) {
            return ApplyOutcome::Overflow;
        }
    }
    if (!FindToken(tx.feeToken)) {
        return ApplyOutcome::UnknownToken;
    }
    // A fee of 0 is allowed, unlike a transfer of 0, but its token must still exist.
    if (tx.feeAmount < 0 || __builtin_add_overflow(debits[tx.feeToken], tx.feeAmount, &debits[tx.feeToken])) {
        return ApplyOutcome::Overflow;
    }
    for (const auto& [token, debit] : debits) {
        if (Balance(tx.sender, token) < debit) {
            return ApplyOutcome::InsufficientFunds;
        }
    }

    // Debits are written before credits, and each credit reads the balance again, so sending to
    // oneself works out: a balance of 10 with a transfer of 4 and a fee of 1 becomes 5, then 9.
    // The same reread adds up several transfers to one receiver.
    for (const auto& [token, debit] : debits) {
        SetBalance(tx.sender, token, Balance(tx.sender, token) - debit);
    }
    for (const TransferRecord& transfer : tx.transfers) {
        std::int64_t balance = Balance(transfer.receiver, transfer.token);
        if (__builtin_add_overflow(balance, transfer.amount, &balance)) {
            return ApplyOutcome::Overflow;
        }
        SetBalance(transfer.receiver, transfer.token, balance);
    }
    _db.Prepare(
           "INSERT INTO chain_accounts (address, nonce) VALUES (?1, ?2) "
           "ON CONFLICT(address) DO UPDATE SET nonce = excluded.nonce")
        .Bind(1, std::string_view(tx.sender))
        .Bind(2, currentNonce + 1)
        .Run();
    auto burned = _db.Prepare("SELECT burned FROM tokens WHERE id = ?1");
    burned.Bind(1, std::string_view(tx.feeToken));
    // The fee was part of the sender's debit and is credited to nobody; this counter is where it
    // is accounted for.
    const std::int64_t totalBurned = SaturatingAdd(burned.Step() ? burned.Int(0) : 0, tx.feeAmount);
    _db.Prepare("UPDATE tokens SET burned = ?1 WHERE id = ?2")
        .Bind(1, totalBurned)
        .Bind(2, std::string_view(tx.feeToken))
        .Run();

    // Refused records have block 0, so the highest block of all is the chain's height.
    auto height = _db.Prepare("SELECT COALESCE(MAX(block), 0) FROM transactions");
    // Each applied transaction gets a block of its own, starting at 1. Replacing a rejected record
    // cannot lower the maximum, as its block is 0.
    const std::int64_t block = (height.Step() ? height.Int(0) : 0) + 1;
    Record(tx, Applied, "", block, tx.message);
    transaction.Commit();
    return ApplyOutcome::Applied;
}

void Ledger::RecordRejected(const LedgerTransaction& tx, const std::string& reason) {
    Database::Transaction transaction(_db);
    auto existing = _db.Prepare("SELECT status FROM transactions WHERE hash = ?1");
    existing.Bind(1, std::string_view(tx.hash));
    // Record deletes whatever is stored under the hash, so without this check a repeated broadcast
    // would erase the applied record.
    if (existing.Step() && existing.Text(0) == Applied) {
        return;
    }
    // Block 0 keeps the record out of the height that Apply computes. The cut is in bytes, and a
    // shorter message is kept whole.
    Record(tx, Rejected, reason, 0, tx.message.substr(0, RejectedMessageBytes));
    transaction.Commit();
}

// Replaces any earlier record of the hash together with its transfers, so a retry leaves no stale
// rows behind. Both callers first make sure that no applied record is stored under it.
void Ledger::Record(const LedgerTransaction& tx, const char* status, const std::string& reason,
                    std::int64_t block, const std::string& message) {
    _db.Prepare("DELETE FROM transfers WHERE hash = ?1").Bind(1, std::string_view(tx.hash)).Run();
    _db.Prepare("DELETE FROM transactions WHERE hash = ?1").Bind(1, std::string_view(tx.hash)).Run();
    _db.Prepare(
           "INSERT INTO transactions (hash, sender, nonce, status, reason, block, fee_token, fee_amount, "
           "message, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .Bind(1, std::string_view(tx.hash))
        .Bind(2, std::string_view(tx.sender))
        .Bind(3, tx.nonce)
        .Bind(4, std::string_view(status))
        .Bind(5, std::string_view(reason))
        .Bind(6, block)
        .Bind(7, std::string_view(tx.feeToken))
        .Bind(8, tx.feeAmount)
        .Bind(9, std::string_view(message))
        .Bind(10, Now())
        .Run();
    // One prepared statement serves all transfers, with every parameter bound again for each row.
    // The position stores the index in the list, which Transfers sorts by to return the original
    // order.
    auto transfer = _db.Prepare(
        "INSERT INTO transfers (hash, position, receiver, token, amount) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (size_t i = 0; i < tx.transfers.size(); ++i) {
        transfer.Bind(1, std::string_view(tx.hash))
            .Bind(2, static_cast<std::int64_t>(i))
            .Bind(3, std::string_view(tx.transfers[i].receiver))
            .Bind(4, std::string_view(tx.transfers[i].token))
            .Bind(5, tx.transfers[i].amount)
            .Run();
    }
}

std::vector<TransferRecord> Ledger::Transfers(const std::string& hash) {
    auto select =
        _db.Prepare("SELECT receiver, token, amount FROM transfers WHERE hash = ?1 ORDER BY position");
    select.Bind(1, std::string_view(hash));
    std::vector<TransferRecord> transfers;
    while (select.Step()) {
        transfers.push_back(TransferRecord{select.Text(0), select.Text(1), select.Int(2)});
    }
    return transfers;
}

std::optional<TransactionRecord> Ledger::FindTransaction(const std::string& hash) {
    Database::ReadTransaction read(_db);
    auto select = _db.Prepare(std::string(SelectTransaction) + " WHERE hash = ?1");
    select.Bind(1, std::string_view(hash));
    if (!select.Step()) {
        return std::nullopt;
    }
    TransactionRecord record = ReadTransaction(select);
    record.tx.transfers = Transfers(record.tx.hash);
    return record;
}

std::vector<TransactionRecord> Ledger::Transactions() {
    Database::ReadTransaction read(_db);
    // Times are stored as the clock gives them, so records with equal times are common; rowid puts
    // those in order of insertion.
    auto select = _db.Prepare(std::string(SelectTransaction) + " ORDER BY created_at, rowid");
    std::vector<TransactionRecord> records;
    while (select.Step()) {
        records.push_back(ReadTransaction(select));
    }
    // Transfers are loaded once the outer query has been read to its end, with one more query per
    // record.
    for (TransactionRecord& record : records) {
        record.tx.transfers = Transfers(record.tx.hash);
    }
    return records;
}

void Ledger::NoteDecoded(const std::string& hash) {
    Database::Transaction transaction(_db);
    // One reading of the clock serves both the purge and the new row. With a lifetime of 120 and a
    // time of 1000, rows up to 880 are deleted and 881 stays.
    const std::int64_t now = Now();
    _db.Prepare("DELETE FROM decoded_hashes WHERE decoded_at <= ?1")
        .Bind(1, now - DecodeLifetimeSeconds)
        .Run();
    _db.Prepare(
           "INSERT INTO decoded_hashes (hash, decoded_at) VALUES (?1, ?2) "
           "ON CONFLICT(hash) DO UPDATE SET decoded_at = excluded.decoded_at")
        .Bind(1, std::string_view(hash))
        .Bind(2, now)
        .Run();
    transaction.Commit();
}

// Applies the same limit as the purge in NoteDecoded, so an expired row that no later call has
// deleted yet is already treated as forgotten.
std::optional<std::int64_t> Ledger::DecodedAt(const std::string& hash) {
    auto select = _db.Prepare("SELECT decoded_at FROM decoded_hashes WHERE hash = ?1 AND decoded_at > ?2");
    select.Bind(1, std::string_view(hash)).Bind(2, Now() - DecodeLifetimeSeconds);
    if (!select.Step()) {
        return std::nullopt;
    }
    return select.Int(0);
}

}  // namespace Brisko::Localnet
