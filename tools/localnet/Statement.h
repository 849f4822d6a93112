#pragma once
// A prepared SQLite statement with bound parameters (indices start at 1) on the calling thread's
// connection of a Database, which it keeps for its lifetime. Errors throw DatabaseError.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Brisko::Localnet {

class Database;

// One SQLite connection and the statements prepared on it (Database's and Statement's own).
struct Connection {
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db = nullptr;
    std::unordered_map<std::string, Prepared> statements;
    // Open transactions: 1 for BEGIN, one more for each savepoint inside it.
    int transactionDepth = 0;
    bool readOnly = false;

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// The calling thread's connection of a database, checked out of its pool for the lease's lifetime.
// Nested leases on one thread share the connection, so a transaction and the statements inside it
// always run on one connection.
class ConnectionLease {
public:
    explicit ConnectionLease(Database& db);
    ~ConnectionLease();
    ConnectionLease(ConnectionLease&& other) noexcept;
    ConnectionLease& operator=(ConnectionLease&&) = delete;
    ConnectionLease(const ConnectionLease&) = delete;
    ConnectionLease& operator=(const ConnectionLease&) = delete;

    Connection& Get() const { return *_connection; }

private:
    Database* _db;
    Connection* _connection;
};

class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& BindBlob(int index, const std::vector<unsigned char>& value);
    Statement& BindNull(int index);
    Statement& Bind(int index, const std::optional<std::string>& value);

    // True while a row is available.
    bool Step();
    // Runs a statement that returns no rows, then makes it ready to run again with new bindings.
    void Run();
    // Ready to run again; the bindings stay.
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::vector<unsigned char> Blob(int column) const;
    bool IsNull(int column) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    ConnectionLease _lease;
    sqlite3_stmt* _stmt = nullptr;
    // A statement from the connection's cache is reset and given back to it; another one is finalised.
    Connection::Prepared* _cached = nullptr;
};

}  // namespace Brisko::Localnet
