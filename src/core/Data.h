#pragma once
// Base of every persisted record. A record is written as one JSON object under its type's simple name, its
// members in the order its field table lists them. Reading takes each member on its own: a missing one keeps
// the record's value, and so does a bad one, which is reported to the reader.

#include "engine/json/JsonReader.h"

#include <string_view>

namespace Brisko::Game::Logic::Storage {

using Json = Engine::Json;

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
    // Reads the members over the record's values, each on its own; problems go to `reader`.
    virtual void ReadJson(const Json& json, Engine::JsonReader& reader) = 0;

protected:
    Data() = default;
    Data(const Data&) = default;
    Data& operator=(const Data&) = default;
    void MarkDirty() { _isDirty = true; }

private:
    bool _isDirty = false;
};

// A record declared by its field table (T::JsonFields()) and stored under T::StoreKey.
template <class T>
class Record : public Data {
public:
    std::string_view TypeName() const override { return T::StoreKey; }
    void WriteJson(Json& json) const override { Engine::WriteMembers(static_cast<const T&>(*this), json); }
    void ReadJson(const Json& json, Engine::JsonReader& reader) override {
        reader.Read(json, static_cast<T&>(*this));
    }

protected:
    Record() = default;
};

}  // namespace Brisko::Game::Logic::Storage
