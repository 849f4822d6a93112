#include "localnet/Database.h"

#include <sqlite3.h>

#include <system_error>

namespace Brisko::Localnet {

namespace {

constexpr int SchemaVersion = 1;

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

}  // namespace

Database::Database(const std::filesystem::path& file) : _file(file) {
    int rc = sqlite3_open_v2(file.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("Unable to open " + file.string() + ": " + message);
    }
    // The file holds password hashes and the ledger: readable by its owner only.
    std::error_code ignored;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
    try {
        sqlite3_busy_timeout(_db, BusyTimeoutMilliseconds);
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA foreign_keys=ON");
        ApplySchema();
    } catch (...) {
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

Database::~Database() {
    if (_db != nullptr) {
        sqlite3_close(_db);
    }
}

Statement Database::Prepare(std::string_view sql) {
    return Statement(_db, sql);
}

void Database::Execute(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw DatabaseError("SQLite exec failed: " + message);
    }
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(_db);
}

int Database::Changes() const {
    return sqlite3_changes(_db);
}

void Database::ApplySchema() {
    Transaction transaction(*this);
    auto version = Prepare("PRAGMA user_version");
    std::int64_t current = version.Step() ? version.Int(0) : 0;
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
    transaction.Commit();
}

Database::Transaction::Transaction(Database& db) : _db(db) {
    _db.Execute("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (!_done) {
        try {
            _db.Execute("ROLLBACK");
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
}

void Database::Transaction::Commit() {
    _db.Execute("COMMIT");
    _done = true;
}

}  // namespace Brisko::Localnet
