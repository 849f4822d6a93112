/*
 * Copies members of a JSON record into typed fields and writes enumeration lists back as integers.
 * The readers look a name up with Member, check the kind and assign last, so a failed check leaves
 * that field as it was. The exception from WrongKind does not undo fields read earlier from the
 * same record.
 */
#pragma once
// Reading record members: an absent member (or null) keeps the field's value; a member of another kind
// throws, so the record is reported as unreadable rather than half-read.

#include "core/Data.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brisko::Game::Logic::Storage::JsonFields {

// The pointer leads into json, so use it before that value changes or goes away. Null stands for
// an absent member and for a JSON null alike.
inline const Json* Member(const Json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

[[noreturn]] inline void WrongKind(const char* name, const char* expected) {
    throw std::runtime_error(std::string("member \"") + name + "\" is not " + expected);
}

inline void Read(const Json& json, const char* name, std::string& field) {
    if (const Json* m = Member(json, name)) {
        if (!m->is_string()) {
            WrongKind(name, "a text");
        }
        field = m->get<std::string>();
    }
}

inline void Read(const Json& json, const char* name, bool& field) {
    if (const Json* m = Member(json, name)) {
        if (!m->is_boolean()) {
            WrongKind(name, "a boolean");
        }
        field = m->get<bool>();
    }
}

// 3000000000 passes the kind test but lies above INT32_MAX (2147483647), so it drops out of the
// branch to WrongKind; 3.0 is a float and ends there too.
inline int32_t ToInt32(const Json& value, const char* name) {
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) {
            return static_cast<int32_t>(v);
        }
    } else if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) {
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    WrongKind(name, "a 32-bit integer");
}

inline void Read(const Json& json, const char* name, int32_t& field) {
    if (const Json* m = Member(json, name)) {
        field = ToInt32(*m, name);
    }
}

inline void Read(const Json& json, const char* name, float& field) {
    if (const Json* m = Member(json, name)) {
        if (!m->is_number()) {
            WrongKind(name, "a number");
        }
        field = m->get<float>();
    }
}

// An enumeration stored as its integer value.
template <class E>
void ReadEnum(const Json& json, const char* name, E& field) {
    if (const Json* m = Member(json, name)) {
        field = static_cast<E>(ToInt32(*m, name));
    }
}

template <class E>
void ReadEnumList(const Json& json, const char* name, std::vector<E>& field) {
    if (const Json* m = Member(json, name)) {
        if (!m->is_array()) {
            WrongKind(name, "a list");
        }
        // Filled apart from the field, so a bad third element throws without leaving two new
        // values behind. An empty JSON list does replace the field.
        std::vector<E> values;
        for (const Json& v : *m) {
            values.push_back(static_cast<E>(ToInt32(v, name)));
        }
        field = std::move(values);
    }
}

template <class E>
Json EnumList(const std::vector<E>& values) {
    // Starting as an array writes an empty vector as [] and not as null, which ReadEnumList would
    // take for an absent member.
    Json list = Json::array();
    for (E v : values) {
        list.push_back(static_cast<int32_t>(v));
    }
    return list;
}

}  // namespace Brisko::Game::Logic::Storage::JsonFields
