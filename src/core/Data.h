#pragma once
// Base of every persisted record. A record is written as one JSON object under its type's simple name;
// reading tolerates missing and unknown members, and a member of the wrong kind fails the whole read.

#include <nlohmann/json.hpp>

#include <string_view>

namespace Brisko::Game::Logic::Storage {

using Json = nlohmann::ordered_json;

class Data {
public:
    virtual ~Data() = default;

    // Set by the record's setters when a persisted value changes; cleared when the record is written.
    bool IsDirty() const { return _isDirty; }
    void SetDirty(bool dirty) { _isDirty = dirty; }

    // The store key: the type's simple name ("WalletData").
    virtual std::string_view TypeName() const = 0;
    // The persisted fields, named exactly like the fields.
    virtual void WriteJson(Json& json) const = 0;
    // Throws std::exception for a member of the wrong kind (the caller logs it and keeps a fresh record).
    virtual void ReadJson(const Json& json) = 0;

protected:
    Data() = default;
    Data(const Data&) = default;
    Data& operator=(const Data&) = default;
    void MarkDirty() { _isDirty = true; }

private:
    bool _isDirty = false;
};

}  // namespace Brisko::Game::Logic::Storage
