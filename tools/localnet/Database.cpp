/*
 * Lends SQLite connections to threads and runs schema upgrades and transactions on them. A
 * thread's first lease takes a connection from the idle pool or opens one; further leases on that
 * thread share it, so statements issued inside a transaction land on the connection that began it.
 * The transaction depth is kept on the connection and decides between a real BEGIN and a
 * savepoint. When the last lease ends, the connection goes back to the pool, or is closed if a
 * transaction is still open on it.
 */
#include "localnet/Database.h"

#include "localnet/Coins.h"
#include "localnet/PlayerName.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace Brisko::Localnet {

namespace {

// Compared with the file's user_version. Raising it also needs a matching step in ApplySchema.
constexpr int SchemaVersion = 2;

// Amounts are signed 64-bit integers in a token's smallest unit. Statistics keep the uploaded texts
// (unsigned 64-bit counters do not fit SQLite's integer).
constexpr std::string_view SchemaV1 = R"sql(
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    ident TEXT NOT NULL,
    address TEXT UNIQUE,
    created_at INTEGER NOT NULL
);
CREATE TABLE pending_registrations (
    email TEXT PRIMARY KEY,
    password_hash TEXT NOT NULL,
    ident TEXT NOT NULL,
    code TEXT NOT NULL,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE TABLE outbox (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL,
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    code TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE stats (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    round INTEGER NOT NULL,
    total_taps TEXT NOT NULL,
    session_taps TEXT NOT NULL,
    total_time TEXT NOT NULL,
    session_time TEXT NOT NULL,
    packages TEXT NOT NULL,
    reinvests TEXT NOT NULL,
    coins TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE tokens (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    ticker TEXT NOT NULL,
    precision INTEGER NOT NULL,
    fee INTEGER NOT NULL
);
CREATE TABLE chain_accounts (
    address TEXT PRIMARY KEY,
    nonce INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE balances (
    address TEXT NOT NULL,
    token TEXT NOT NULL REFERENCES tokens(id),
    amount INTEGER NOT NULL,
    PRIMARY KEY (address, token)
);
CREATE TABLE transactions (
    hash TEXT PRIMARY KEY,
    sender TEXT NOT NULL,
    nonce INTEGER NOT NULL,
    status TEXT NOT NULL,
    reason TEXT NOT NULL,
    block INTEGER NOT NULL,
    fee_token TEXT NOT NULL,
    fee_amount INTEGER NOT NULL,
    message TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE transfers (
    hash TEXT NOT NULL REFERENCES transactions(hash),
    position INTEGER NOT NULL,
    receiver TEXT NOT NULL,
    token TEXT NOT NULL,
    amount INTEGER NOT NULL,
    PRIMARY KEY (hash, position)
);
CREATE TABLE decoded_hashes (
    hash TEXT PRIMARY KEY,
    decoded_at INTEGER NOT NULL
);
)sql";

// The leaderboard reads its rows from an index of a sortable key that covers every shown field; a token's
// supply and burnt fees are counted as they change; the node's block height, a sender's transactions and
// expiring decodes have their indexes; purchases remember the hash that paid for each (and the owner's share
// paid for it); wrong verification codes are counted over time per address and device.
constexpr std::string_view SchemaV2 = R"sql(
ALTER TABLE stats ADD COLUMN coins_key TEXT NOT NULL DEFAULT '';
ALTER TABLE stats ADD COLUMN player TEXT NOT NULL DEFAULT '';
CREATE INDEX stats_leaderboard ON stats (round, coins_key DESC, account_id, player, coins, total_taps, total_time);
ALTER TABLE tokens ADD COLUMN minted INTEGER NOT NULL DEFAULT 0;
ALTER TABLE tokens ADD COLUMN burned INTEGER NOT NULL DEFAULT 0;
CREATE INDEX transactions_block ON transactions (block);
CREATE INDEX transactions_sender ON transactions (sender);
CREATE INDEX decoded_hashes_time ON decoded_hashes (decoded_at);
CREATE TABLE purchases (
    hash TEXT PRIMARY KEY,
    token TEXT NOT NULL,
    paid INTEGER NOT NULL,
    price INTEGER NOT NULL,
    share_hash TEXT,
    share_note TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE verification_failures (
    email TEXT NOT NULL,
    ident TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX verification_failures_email ON verification_failures (email, at);
CREATE INDEX verification_failures_ident ON verification_failures (ident, at);
CREATE INDEX verification_failures_time ON verification_failures (at);
)sql";

// The fee is in the token's smallest unit: with precision 8, a fee of 34 is stored as
// 3,400,000,000.
struct SeedToken {
    const char* id;
    const char* name;
    const char* ticker;
    std::int64_t precision;
    std::int64_t fee;
};

// The shop prices its items "incl Fee": a ZVQ transfer costs 34 ZVQ, a RUXO transfer 24 RUXO.
// RUXO has three decimals, which is why the balance reply carries three extra digits for it.
constexpr SeedToken SeedTokens[] = {
    {"ZRV", "Zorvek", "ZRV", 6, 1'000'000},
    {"ZVQ-2U7V", "ZVQ", "ZVQ", 8, 34LL * 100'000'000},
    {"RUXO-3EX7", "RUXO", "RUXO", 3, 24LL * 1'000},
};

// The leases this thread holds, one per database it uses at the moment.
struct HeldConnection {
    const Database* db;
    Connection* connection;
    // Counts the live leases that share the connection; it is returned when this reaches 0.
    int depth;
};
thread_local std::vector<HeldConnection> t_held;

// Runs one or more statements separated by semicolons. The text is copied because SQLite needs a
// terminating zero, which a string_view does not promise.
void Exec(sqlite3* db, std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases the buffer it came from.
        std::string message = error != nullptr ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DatabaseError("SQLite exec failed: " + message);
    }
}

}  // namespace

// Statements are finalised first, because sqlite3_close refuses to close a connection that still
// has some.
Connection::~Connection() {
    for (auto& [sql, prepared] : statements) {
        sqlite3_finalize(prepared.stmt);
    }
    if (db != nullptr) {
        sqlite3_close(db);
    }
}

// A thread that already holds this database gets the same connection again. A second one would not
// see the uncommitted rows of the first and could wait on its lock.
ConnectionLease::ConnectionLease(Database& db) : _db(&db), _connection(nullptr) {
    for (HeldConnection& held : t_held) {
        if (held.db == &db) {
            ++held.depth;
            _connection = held.connection;
            return;
        }
    }
    _connection = db.Checkout();
    t_held.push_back(HeldConnection{&db, _connection, 1});
}

// A lease must end on the thread that made it, since only that thread's list has the entry to
// count down.
ConnectionLease::~ConnectionLease() {
    if (_db == nullptr) {
        return;
    }
    for (auto it = t_held.begin(); it != t_held.end(); ++it) {
        if (it->db == _db) {
            if (--it->depth == 0) {
                _db->Return(it->connection);
                t_held.erase(it);
            }
            return;
        }
    }
}

// The count in t_held stays as it is: the lease only changes hands, and the emptied one does
// nothing when destroyed.
ConnectionLease::ConnectionLease(ConnectionLease&& other) noexcept
    : _db(std::exchange(other._db, nullptr)), _connection(other._connection) {}

// The first connection goes into the pool, where ApplySchema's transaction picks it up.
// Permissions are set after opening, when the file exists, and before the schema is applied; a
// failure to set them does not stop the start.
Database::Database(const std::filesystem::path& file) : _file(file) {
    _idle.push_back(Open());
    // The file holds password hashes and the ledger: readable by its owner only.
    std::error_code ignored;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
    ApplySchema();
}

// Closes the idle connections only. Leases must have ended before this, as they hand their
// connection back to this object.
Database::~Database() {
    _idle.clear();
}

std::unique_ptr<Connection> Database::Open() {
    auto connection = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(_file.c_str(), &connection->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can leave a handle even when opening fails; the unique_ptr closes it when the
        // exception leaves.
        std::string message = connection->db != nullptr ? sqlite3_errmsg(connection->db) : sqlite3_errstr(rc);
        throw DatabaseError("Unable to open " + _file.string() + ": " + message);
    }
    sqlite3_busy_timeout(connection->db, BusyTimeoutMilliseconds);
    Exec(connection->db, "PRAGMA journal_mode=WAL");
    // In WAL mode FULL syncs the log at each commit, so a committed transaction survives a power
    // loss.
    Exec(connection->db, "PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, so each new one has to turn it on.
    Exec(connection->db, "PRAGMA foreign_keys=ON");
    return connection;
}

// The caller owns the raw pointer until Return wraps it again. The pool has no upper limit: it
// grows to the largest number of connections lent at one time.
Connection* Database::Checkout() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            Connection* connection = _idle.back().release();
            _idle.pop_back();
            return connection;
        }
    }
    // Opening happens outside the lock, so a slow open does not hold up threads that take or
    // return idle connections.
    return Open().release();
}

void Database::Return(Connection* connection) {
    std::unique_ptr<Connection> owned(connection);
    // Autocommit is off exactly while a transaction is open.
    if (sqlite3_get_autocommit(owned->db) == 0) {
        // A transaction left open (a failed commit) would hold the file's lock: closing rolls it back.
        return;
    }
    std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(owned));
}

void Database::Execute(std::string_view sql) {
    ConnectionLease lease(*this);
    Exec(lease.Get().db, sql);
}

// SQLite keeps this value per connection. Hold a transaction or lease across the insert and this
// call, or the pool may hand out a connection that did not do the insert. The same goes for
// Changes.
std::int64_t Database::LastInsertId() {
    ConnectionLease lease(*this);
    return sqlite3_last_insert_rowid(lease.Get().db);
}

int Database::Changes() {
    ConnectionLease lease(*this);
    return sqlite3_changes(lease.Get().db);
}

// The version is read inside the write transaction, so of two processes starting together the
// second waits and then sees the finished schema. The version number is committed with the tables,
// so a failed upgrade leaves the file as it was. A new file reports 0 and runs both steps; a file
// at 1 runs only the second.
void Database::ApplySchema() {
    Transaction transaction(*this);
    auto version = Prepare("PRAGMA user_version");
    std::int64_t current = version.Step() ? version.Int(0) : 0;
    // Ends the read before the schema statements run.
    version.Reset();
    if (current > SchemaVersion) {
        throw DatabaseError("The data file was written by a newer brisko-localnet (schema " +
                            std::to_string(current) + ")");
    }
    if (current < 1) {
        Execute(SchemaV1);
        for (const SeedToken& token : SeedTokens) {
            Prepare("INSERT INTO tokens (id, name, ticker, precision, fee) VALUES (?1, ?2, ?3, ?4, ?5)")
                .Bind(1, std::string_view(token.id))
                .Bind(2, std::string_view(token.name))
                .Bind(3, std::string_view(token.ticker))
                .Bind(4, token.precision)
                .Bind(5, token.fee)
                .Run();
        }
        Execute("PRAGMA user_version=1");
    }
    if (current < 2) {
        MigrateToV2();
        Execute("PRAGMA user_version=2");
    }
    transaction.Commit();
}

void Database::MigrateToV2() {
    Execute(SchemaV2);
    // Coins stored before they were bounded count as 0.
    struct Row {
        std::int64_t account;
        std::string coins;
        std::string email;
    };
    // The rows are collected first, so that the table is not updated while a query is still
    // walking it.
    std::vector<Row> stats;
    auto rows =
        Prepare("SELECT s.account_id, s.coins, a.email FROM stats s JOIN accounts a ON a.id = s.account_id");
    while (rows.Step()) {
        stats.push_back({rows.Int(0), rows.Text(1), rows.Text(2)});
    }
    auto update = Prepare("UPDATE stats SET coins = ?1, coins_key = ?2, player = ?3 WHERE account_id = ?4");
    for (const Row& row : stats) {
        // "1,50" is stored as "1.50"; a text that Normalize refuses becomes "0".
        const std::string coins = Coins::Normalize(row.coins).value_or("0");
        const std::string key = Coins::SortKey(coins);
        const std::string player = PlayerName(row.email);
        update.Bind(1, std::string_view(coins))
            .Bind(2, std::string_view(key))
            .Bind(3, std::string_view(player))
            .Bind(4, row.account);
        update.Run();
    }
    // What was minted is what circulates plus the fees burnt, each summed with a check.
    std::vector<std::string> tokens;
    auto ids = Prepare("SELECT id FROM tokens");
    while (ids.Step()) {
        tokens.push_back(ids.Text(0));
    }
    // Added up here because SQLite's SUM fails with an error on integer overflow; this stops at
    // INT64_MAX instead.
    auto sum = [&](const char* sql, const std::string& token) {
        std::int64_t total = 0;
        auto select = Prepare(sql);
        select.Bind(1, std::string_view(token));
        while (select.Step()) {
            if (__builtin_add_overflow(total, select.Int(0), &total)) {
                return INT64_MAX;
            }
        }
        return total;
    };
    // Balances of 70 and 20 with applied fees of 10 give 100 minted and 10 burned. Fees of
    // transactions with another status are left out.
    for (const std::string& token : tokens) {
        std::int64_t circulating = sum("SELECT amount FROM balances WHERE token = ?1", token);
        std::int64_t burned =
            sum("SELECT fee_amount FROM transactions WHERE fee_token = ?1 AND status = 'applied'", token);
        std::int64_t minted = 0;
        if (__builtin_add_overflow(circulating, burned, &minted)) {
            minted = INT64_MAX;
        }
        Prepare("UPDATE tokens SET minted = ?1, burned = ?2 WHERE id = ?3")
            .Bind(1, minted)
            .Bind(2, burned)
            .Bind(3, std::string_view(token))
            .Run();
    }
}

Database::Transaction::Transaction(Database& db) : _db(db), _lease(db) {
    Connection& connection = _lease.Get();
    // A read transaction began without the writer lock, and SQLite can refuse to turn an outdated
    // snapshot into a writer.
    if (connection.readOnly) {
        throw DatabaseError("a write transaction inside a read transaction");
    }
    if (connection.transactionDepth == 0) {
        // Only the outermost level locks: the mutex is not recursive, so a nested lock on the same
        // thread would block forever.
        _writer = std::unique_lock(_db._writerMutex);
        Exec(connection.db, "BEGIN IMMEDIATE");
    } else {
        Exec(connection.db, "SAVEPOINT nested" + std::to_string(connection.transactionDepth));
    }
    // Raised only after the SQL succeeded, so a failed BEGIN leaves the depth untouched. The
    // second level creates "nested1" and has _depth 2, which is why End subtracts 1.
    _depth = ++connection.transactionDepth;
}

Database::Transaction::~Transaction() {
    if (!_done) {
        try {
            End(false);
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
}

// Call it at most once, innermost transaction first. The writer lock is held until the object is
// destroyed, not just until the commit, so a long scope after it keeps other writers waiting.
void Database::Transaction::Commit() {
    End(true);
}

void Database::Transaction::End(bool commit) {
    Connection& connection = _lease.Get();
    // Set before any SQL, so that a Commit that throws is not followed by a second End in the
    // destructor, which would lower the depth twice.
    _done = true;
    --connection.transactionDepth;
    const std::string name = "nested" + std::to_string(_depth - 1);
    try {
        if (_depth == 1) {
            Exec(connection.db, commit ? "COMMIT" : "ROLLBACK");
            return;
        }
        if (!commit) {
            // ROLLBACK TO undoes the work but keeps the savepoint; the RELEASE below removes it.
            Exec(connection.db, "ROLLBACK TO " + name);
        }
        Exec(connection.db, "RELEASE " + name);
    } catch (...) {
        if (commit) {
            // What could not be committed is undone, never left half open.
            try {
                Exec(connection.db, _depth == 1 ? "ROLLBACK" : "ROLLBACK TO " + name);
            } catch (...) {
            }
        }
        throw;
    }
}

// A plain BEGIN takes its snapshot at the first read, not here. Depth 1 makes later transactions
// count as nested, and readOnly makes a write transaction among them throw.
Database::ReadTransaction::ReadTransaction(Database& db) : _lease(db) {
    Connection& connection = _lease.Get();
    if (connection.transactionDepth == 0) {
        Exec(connection.db, "BEGIN");
        connection.transactionDepth = 1;
        connection.readOnly = true;
        _began = true;
    }
}

Database::ReadTransaction::~ReadTransaction() {
    if (_began) {
        Connection& connection = _lease.Get();
        // Cleared before COMMIT, so the state is right even if that fails. The lease is a member
        // and so ends after this body, when Return can still find the transaction open and close
        // the connection.
        connection.transactionDepth = 0;
        connection.readOnly = false;
        try {
            Exec(connection.db, "COMMIT");
        } catch (...) {
            // Nothing was written; the snapshot ends with the connection at worst.
        }
    }
}

}  // namespace Brisko::Localnet
