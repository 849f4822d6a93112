#pragma once
// A prepared SQLite statement with bound parameters (indices start at 1). Errors throw DatabaseError.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Brisko::Localnet {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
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
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::vector<unsigned char> Blob(int column) const;
    bool IsNull(int column) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace Brisko::Localnet
