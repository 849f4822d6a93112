#pragma once
// One SQLite connection of brisko-localnet. Every statement goes through Statement with bound
// parameters; several processes (the server and the admin commands) share the file, hence WAL
// and a busy timeout.

#include "localnet/Statement.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace Brisko::Localnet {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database {
public:
    static constexpr int BusyTimeoutMilliseconds = 5000;

    // Opens (creating when missing) the file and brings its schema up to date. Throws DatabaseError.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql);
    // For statements without parameters only (pragmas, schema).
    void Execute(std::string_view sql);
    std::int64_t LastInsertId() const;
    int Changes() const;

    // The connection is shared by the server's threads; callers hold this lock for a whole unit of work.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(_mutex); }

    const std::filesystem::path& File() const { return _file; }

    // BEGIN IMMEDIATE takes the write lock up front, so two writers wait on the busy timeout instead of
    // failing halfway through a read-then-write.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& _db;
        bool _done = false;
    };

private:
    void ApplySchema();

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::mutex _mutex;
};

}  // namespace Brisko::Localnet
