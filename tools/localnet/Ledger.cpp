#include "localnet/Ledger.h"

#include "localnet/UnixTime.h"

namespace Brisko::Localnet {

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
    auto lock = _db.Lock();
    auto select = _db.Prepare("SELECT id, name, ticker, precision, fee FROM tokens ORDER BY id");
    std::vector<TokenInfo> tokens;
    while (select.Step()) {
        tokens.push_back(
            TokenInfo{select.Text(0), select.Text(1), select.Text(2), select.Int(3), select.Int(4)});
    }
    return tokens;
}

std::optional<TokenInfo> Ledger::FindToken(const std::string& id) {
    auto lock = _db.Lock();
    return FindTokenLocked(id);
}

std::optional<TokenInfo> Ledger::FindTokenLocked(const std::string& id) {
    auto select = _db.Prepare("SELECT id, name, ticker, precision, fee FROM tokens WHERE id = ?1");
    select.Bind(1, std::string_view(id));
    if (!select.Step()) {
        return std::nullopt;
    }
    return TokenInfo{select.Text(0), select.Text(1), select.Text(2), select.Int(3), select.Int(4)};
}

std::int64_t Ledger::CirculatingSupply(const std::string& token) {
    auto lock = _db.Lock();
    // Each balance fits 64 bits but their sum may not: add up with a check and saturate.
    auto select = _db.Prepare("SELECT amount FROM balances WHERE token = ?1");
    select.Bind(1, std::string_view(token));
    std::int64_t total = 0;
    while (select.Step()) {
        if (__builtin_add_overflow(total, select.Int(0), &total)) {
            return INT64_MAX;
        }
    }
    return total;
}

std::int64_t Ledger::BurnedFees(const std::string& token) {
    auto lock = _db.Lock();
    auto select = _db.Prepare("SELECT fee_amount FROM transactions WHERE fee_token = ?1 AND status = ?2");
    select.Bind(1, std::string_view(token)).Bind(2, std::string_view(Applied));
    std::int64_t total = 0;
    while (select.Step()) {
        if (__builtin_add_overflow(total, select.Int(0), &total)) {
            return INT64_MAX;
        }
    }
    return total;
}

ChainAccountState Ledger::Account(const std::string& address) {
    auto lock = _db.Lock();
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

std::int64_t Ledger::Balance(const std::string& address, const std::string& token) {
    auto lock = _db.Lock();
    return BalanceLocked(address, token);
}

std::int64_t Ledger::BalanceLocked(const std::string& address, const std::string& token) {
    auto select = _db.Prepare("SELECT amount FROM balances WHERE address = ?1 AND token = ?2");
    select.Bind(1, std::string_view(address)).Bind(2, std::string_view(token));
    return select.Step() ? select.Int(0) : 0;
}

void Ledger::SetBalanceLocked(const std::string& address, const std::string& token, std::int64_t amount) {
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
    auto lock = _db.Lock();
    Database::Transaction transaction(_db);
    if (!FindTokenLocked(token)) {
        return MintOutcome::UnknownToken;
    }
    std::int64_t balance = BalanceLocked(address, token);
    if (__builtin_add_overflow(balance, amount, &balance)) {
        return MintOutcome::Overflow;
    }
    SetBalanceLocked(address, token, balance);
    transaction.Commit();
    return MintOutcome::Minted;
}

ApplyOutcome Ledger::Apply(const LedgerTransaction& tx) {
    auto lock = _db.Lock();
    Database::Transaction transaction(_db);

    auto existing = _db.Prepare("SELECT status FROM transactions WHERE hash = ?1");
    existing.Bind(1, std::string_view(tx.hash));
    if (existing.Step() && existing.Text(0) == Applied) {
        return ApplyOutcome::AlreadyApplied;
    }

    auto nonce = _db.Prepare("SELECT nonce FROM chain_accounts WHERE address = ?1");
    nonce.Bind(1, std::string_view(tx.sender));
    std::int64_t currentNonce = nonce.Step() ? nonce.Int(0) : 0;
    if (tx.nonce != currentNonce) {
        return ApplyOutcome::WrongNonce;
    }

    // What the sender must hold of each token: every amount plus the fee.
    std::map<std::string, std::int64_t> debits;
    for (const TransferRecord& transfer : tx.transfers) {
        if (!FindTokenLocked(transfer.token)) {
            return ApplyOutcome::UnknownToken;
        }
        if (transfer.amount <= 0 ||
            __builtin_add_overflow(debits[transfer.token], transfer.amount, &debits[transfer.token])) {
            return ApplyOutcome::Overflow;
        }
    }
    if (!FindTokenLocked(tx.feeToken)) {
        return ApplyOutcome::UnknownToken;
    }
    if (tx.feeAmount < 0 || __builtin_add_overflow(debits[tx.feeToken], tx.feeAmount, &debits[tx.feeToken])) {
        return ApplyOutcome::Overflow;
    }
    for (const auto& [token, debit] : debits) {
        if (BalanceLocked(tx.sender, token) < debit) {
            return ApplyOutcome::InsufficientFunds;
        }
    }

    for (const auto& [token, debit] : debits) {
        SetBalanceLocked(tx.sender, token, BalanceLocked(tx.sender, token) - debit);
    }
    for (const TransferRecord& transfer : tx.transfers) {
        std::int64_t balance = BalanceLocked(transfer.receiver, transfer.token);
        if (__builtin_add_overflow(balance, transfer.amount, &balance)) {
            return ApplyOutcome::Overflow;
        }
        SetBalanceLocked(transfer.receiver, transfer.token, balance);
    }
    _db.Prepare(
           "INSERT INTO chain_accounts (address, nonce) VALUES (?1, ?2) "
           "ON CONFLICT(address) DO UPDATE SET nonce = excluded.nonce")
        .Bind(1, std::string_view(tx.sender))
        .Bind(2, currentNonce + 1)
        .Run();

    auto height = _db.Prepare("SELECT COALESCE(MAX(block), 0) FROM transactions WHERE status = ?1");
    height.Bind(1, std::string_view(Applied));
    std::int64_t block = (height.Step() ? height.Int(0) : 0) + 1;

    _db.Prepare("DELETE FROM transfers WHERE hash = ?1").Bind(1, std::string_view(tx.hash)).Run();
    _db.Prepare("DELETE FROM transactions WHERE hash = ?1").Bind(1, std::string_view(tx.hash)).Run();
    _db.Prepare(
           "INSERT INTO transactions (hash, sender, nonce, status, reason, block, fee_token, fee_amount, "
           "message, "
           "created_at) VALUES (?1, ?2, ?3, ?4, '', ?5, ?6, ?7, ?8, ?9)")
        .Bind(1, std::string_view(tx.hash))
        .Bind(2, std::string_view(tx.sender))
        .Bind(3, tx.nonce)
        .Bind(4, std::string_view(Applied))
        .Bind(5, block)
        .Bind(6, std::string_view(tx.feeToken))
        .Bind(7, tx.feeAmount)
        .Bind(8, std::string_view(tx.message))
        .Bind(9, UnixTimeSeconds())
        .Run();
    for (size_t i = 0; i < tx.transfers.size(); ++i) {
        const TransferRecord& transfer = tx.transfers[i];
        _db.Prepare(
               "INSERT INTO transfers (hash, position, receiver, token, amount) VALUES (?1, ?2, ?3, ?4, ?5)")
            .Bind(1, std::string_view(tx.hash))
            .Bind(2, static_cast<std::int64_t>(i))
            .Bind(3, std::string_view(transfer.receiver))
            .Bind(4, std::string_view(transfer.token))
            .Bind(5, transfer.amount)
            .Run();
    }
    transaction.Commit();
    return ApplyOutcome::Applied;
}

void Ledger::RecordRejected(const LedgerTransaction& tx, const std::string& reason) {
    auto lock = _db.Lock();
    Database::Transaction transaction(_db);
    auto existing = _db.Prepare("SELECT status FROM transactions WHERE hash = ?1");
    existing.Bind(1, std::string_view(tx.hash));
    if (existing.Step()) {
        if (existing.Text(0) == Applied) {
            return;
        }
        _db.Prepare("DELETE FROM transfers WHERE hash = ?1").Bind(1, std::string_view(tx.hash)).Run();
        _db.Prepare("DELETE FROM transactions WHERE hash = ?1").Bind(1, std::string_view(tx.hash)).Run();
    }
    _db.Prepare(
           "INSERT INTO transactions (hash, sender, nonce, status, reason, block, fee_token, fee_amount, "
           "message, "
           "created_at) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, ?8, ?9)")
        .Bind(1, std::string_view(tx.hash))
        .Bind(2, std::string_view(tx.sender))
        .Bind(3, tx.nonce)
        .Bind(4, std::string_view(Rejected))
        .Bind(5, std::string_view(reason))
        .Bind(6, std::string_view(tx.feeToken))
        .Bind(7, tx.feeAmount)
        .Bind(8, std::string_view(tx.message))
        .Bind(9, UnixTimeSeconds())
        .Run();
    for (size_t i = 0; i < tx.transfers.size(); ++i) {
        const TransferRecord& transfer = tx.transfers[i];
        _db.Prepare(
               "INSERT INTO transfers (hash, position, receiver, token, amount) VALUES (?1, ?2, ?3, ?4, ?5)")
            .Bind(1, std::string_view(tx.hash))
            .Bind(2, static_cast<std::int64_t>(i))
            .Bind(3, std::string_view(transfer.receiver))
            .Bind(4, std::string_view(transfer.token))
            .Bind(5, transfer.amount)
            .Run();
    }
    transaction.Commit();
}

std::vector<TransferRecord> Ledger::TransfersLocked(const std::string& hash) {
    auto select =
        _db.Prepare("SELECT receiver, token, amount FROM transfers WHERE hash = ?1 ORDER BY position");
    select.Bind(1, std::string_view(hash));
    std::vector<TransferRecord> transfers;
    while (select.Step()) {
        transfers.push_back(TransferRecord{select.Text(0), select.Text(1), select.Int(2)});
    }
    return transfers;
}

namespace {

constexpr const char* SelectTransaction =
    "SELECT hash, sender, nonce, status, reason, block, fee_token, fee_amount, message, created_at "
    "FROM transactions";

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

}  // namespace

std::optional<TransactionRecord> Ledger::FindTransaction(const std::string& hash) {
    auto lock = _db.Lock();
    auto select = _db.Prepare(std::string(SelectTransaction) + " WHERE hash = ?1");
    select.Bind(1, std::string_view(hash));
    if (!select.Step()) {
        return std::nullopt;
    }
    TransactionRecord record = ReadTransaction(select);
    record.tx.transfers = TransfersLocked(record.tx.hash);
    return record;
}

std::vector<TransactionRecord> Ledger::Transactions() {
    auto lock = _db.Lock();
    auto select = _db.Prepare(std::string(SelectTransaction) + " ORDER BY created_at, rowid");
    std::vector<TransactionRecord> records;
    while (select.Step()) {
        records.push_back(ReadTransaction(select));
    }
    for (TransactionRecord& record : records) {
        record.tx.transfers = TransfersLocked(record.tx.hash);
    }
    return records;
}

void Ledger::NoteDecoded(const std::string& hash) {
    auto lock = _db.Lock();
    _db.Prepare(
           "INSERT INTO decoded_hashes (hash, decoded_at) VALUES (?1, ?2) "
           "ON CONFLICT(hash) DO UPDATE SET decoded_at = excluded.decoded_at")
        .Bind(1, std::string_view(hash))
        .Bind(2, UnixTimeSeconds())
        .Run();
}

std::optional<std::int64_t> Ledger::DecodedAt(const std::string& hash) {
    auto lock = _db.Lock();
    auto select = _db.Prepare("SELECT decoded_at FROM decoded_hashes WHERE hash = ?1");
    select.Bind(1, std::string_view(hash));
    if (!select.Step()) {
        return std::nullopt;
    }
    return select.Int(0);
}

}  // namespace Brisko::Localnet
