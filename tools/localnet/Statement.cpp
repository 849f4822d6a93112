/*
 * Wraps one prepared SQLite statement from preparation through binding and stepping to reading
 * columns. The constructor leases the thread's connection and takes the statement from that
 * connection's cache, keyed by the SQL text, or prepares a private one when the cached one is
 * busy. Callers bind, step and read columns while a row is current; the destructor returns a
 * cached statement or finalises a private one. SQLite errors from preparing, binding and stepping
 * go through Fail, which throws.
 */
#include "localnet/Statement.h"

#include "localnet/Database.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

namespace Brisko::Localnet {

Statement::Statement(Database& db, std::string_view sql) : _lease(db) {
    // SQLite takes the length as an int, so a longer text would be cut or turn negative in the
    // cast.
    if (sql.size() > static_cast<size_t>(INT_MAX)) {
        throw DatabaseError("statement too long");
    }
    Connection& connection = _lease.Get();
    // Finds the entry for this text or adds one whose stmt is still null; `added` tells which, so
    // a text is prepared once per connection.
    auto [it, added] = connection.statements.try_emplace(std::string(sql));
    if (!it->second.inUse) {
        if (added && sqlite3_prepare_v3(connection.db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &it->second.stmt, nullptr) != SQLITE_OK) {
            // The entry must go before Fail throws: left behind with a null stmt, it would look
            // like a prepared statement to the next caller.
            connection.statements.erase(it);
            Fail("prepare");
        }
        it->second.inUse = true;
        _stmt = it->second.stmt;
        // Entries of an unordered_map keep their address when it grows, so this pointer survives
        // later additions.
        _cached = &it->second;
        return;
    }
    // The same text is running already on this connection (a statement inside a loop over its own rows).
    if (sqlite3_prepare_v2(connection.db, sql.data(), static_cast<int>(sql.size()), &_stmt, nullptr) !=
        SQLITE_OK) {
        Fail("prepare");
    }
}

Statement::~Statement() {
    if (_stmt == nullptr) {
        return;
    }
    // A private statement belongs to this object alone, so nothing else would free it.
    if (_cached == nullptr) {
        sqlite3_finalize(_stmt);
        return;
    }
    // The reset ends a query left halfway; clearing the bindings keeps old values from reaching
    // the next user, who starts with NULL parameters.
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
    _cached->inUse = false;
}

// The source is left with null pointers, so its destructor neither resets nor finalises the
// statement that moved here.
Statement::Statement(Statement&& other) noexcept
    : _lease(std::move(other._lease)),
      _stmt(std::exchange(other._stmt, nullptr)),
      _cached(std::exchange(other._cached, nullptr)) {}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) {
        Fail("bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    if (value.size() > static_cast<size_t>(INT_MAX)) {
        throw DatabaseError("value too long");
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may be
    // gone before Step.
    if (sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail("bind");
    }
    return *this;
}

Statement& Statement::BindBlob(int index, const std::vector<unsigned char>& value) {
    if (value.size() > static_cast<size_t>(INT_MAX)) {
        throw DatabaseError("value too long");
    }
    if (sqlite3_bind_blob(_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail("bind");
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(_stmt, index) != SQLITE_OK) {
        Fail("bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& value) {
    return value ? Bind(index, std::string_view(*value)) : BindNull(index);
}

bool Statement::Step() {
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail("step");
}

void Statement::Run() {
    // Rows, if there are any, are discarded. When Step throws, Fail has already reset the
    // statement.
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(_stmt);
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(_stmt, column);
}

std::string Statement::Text(int column) const {
    // The text is fetched before its size, because fetching may convert the value and the size
    // must be that of the converted text. NULL reads as an empty string.
    const unsigned char* text = sqlite3_column_text(_stmt, column);
    int size = sqlite3_column_bytes(_stmt, column);
    if (text == nullptr || size <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::optional<std::string> Statement::OptionalText(int column) const {
    // The type is asked for first, since SQLite leaves it undefined once a read has converted the
    // value.
    if (IsNull(column)) {
        return std::nullopt;
    }
    return Text(column);
}

std::vector<unsigned char> Statement::Blob(int column) const {
    const void* data = sqlite3_column_blob(_stmt, column);
    int size = sqlite3_column_bytes(_stmt, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

void Statement::Fail(const char* what) const {
    // The message is copied before the reset, as later SQLite calls may replace it.
    std::string message = std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(_lease.Get().db);
    // A failed step leaves the statement to be reset before its next use.
    if (_stmt != nullptr) {
        sqlite3_reset(_stmt);
    }
    throw DatabaseError(message);
}

}  // namespace Brisko::Localnet
