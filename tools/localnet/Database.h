#pragma once
// The SQLite data file of brisko-localnet, with a connection per thread that uses it: readers run beside
// the writer (WAL), writers in this process queue on one lock instead of SQLite's busy polling, and other
// processes (the admin commands) wait on a busy timeout. Every statement goes through Statement with
// bound parameters; prepared statements are kept per connection.

#include "localnet/Statement.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

    Statement Prepare(std::string_view sql) { return Statement(*this, sql); }
    // For statements without parameters only (pragmas, schema).
    void Execute(std::string_view sql);
    std::int64_t LastInsertId();
    int Changes();

    const std::filesystem::path& File() const { return _file; }

    // A write transaction. The outermost one takes this process's writer lock and BEGIN IMMEDIATE, so two
    // writers wait instead of failing halfway through a read-then-write; one inside it is a savepoint, so
    // an inner unit of work can fail alone. Rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        void End(bool commit);

        Database& _db;
        ConnectionLease _lease;
        std::unique_lock<std::mutex> _writer;
        int _depth = 0;
        bool _done = false;
    };

    // Several reads that must see one moment of the file (a deferred transaction; inside any other
    // transaction it adds nothing).
    class ReadTransaction {
    public:
        explicit ReadTransaction(Database& db);
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        ConnectionLease _lease;
        bool _began = false;
    };

private:
    friend class ConnectionLease;
    Connection* Checkout();
    void Return(Connection* connection);
    std::unique_ptr<Connection> Open();
    void ApplySchema();
    void MigrateToV2();

    std::filesystem::path _file;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _idle;
    std::mutex _writerMutex;
};

}  // namespace Brisko::Localnet
