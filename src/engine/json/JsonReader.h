#pragma once
// Reads and writes objects through their field tables (engine/json/FieldTable.h), and the kinds of value the
// engine knows. Every problem is reported as "<source>: <path>: <problem>", e.g.
//   config/levels.json: levels[3].itemsList[2].price.amount: "abc" is not a number
// logged as an error (unknown members as warnings, where the reader reports them) and kept in order; the
// value concerned keeps what it had. A file keeps its established wording through JsonWording.

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"
#include "engine/scene/Prefab.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// How a reader words its problems. Patterns name {value} (the JSON as written, shortened), {expected} (what
// the member should be), {min} and {max}.
struct JsonWording {
    // Wrong kind, for plain values and for compound ones (lists, objects, vectors).
    std::string_view isNot = "{value} is not {expected}";
    std::string_view expectedFound = "expected {expected}, found {value}";
    // A number outside its field's range.
    std::string_view outside = "{value} is outside {min}..{max}";
    // When set, a number of a ranged field that is wrong or outside says this instead.
    std::string_view ranged;
    std::string_view missing = "is missing";
    std::string_view empty = "must not be empty";
    // Members no table names: passed over when empty, else a warning with this text.
    std::string_view unknown;
    std::string_view leftOut = "entry left out";
    // Between the path and the problem.
    std::string_view separator = ": ";
    // How the top of the document is shown as a path ("" leaves it out).
    std::string_view root;
    // A document that cannot be used ({error}: the parser's message, {kind}: what the top is instead).
    std::string_view missingFile = "file not found";
    std::string_view notJson = "not valid JSON ({error})";
    std::string_view notObject = "expected an object at the top, found {kind}";
};

// "a list", "a text", ...: what a JSON value is, for messages.
std::string_view JsonKindName(const Json& value);

class JsonReader {
public:
    // `source` names what is read in every message (a file, a record).
    explicit JsonReader(std::string source, JsonWording wording = {});

    const std::string& Source() const { return _source; }
    const JsonWording& Wording() const { return _wording; }

    void Error(const std::string& path, std::string_view problem);
    void Warning(const std::string& path, std::string_view problem);
    // Every message, in order.
    const std::vector<std::string>& Errors() const { return _errors; }
    const std::vector<std::string>& Warnings() const { return _warnings; }
    size_t ErrorCount() const { return _errors.size(); }

    // Members that no table names and yet are never reported (comments, ids, members read by hand).
    void Tolerate(std::initializer_list<std::string_view> names);

    // The text as JSON with an object at the top, or nullopt (reported at the top of the source).
    std::optional<Json> ParseObject(std::string_view text);
    // Reads `file` through Assets into ParseObject; problems are reported under that file.
    std::optional<Json> ReadObjectFile(const std::string& file);

    // The document's top object into `out`.
    template <class T>
    void Read(const Json& object, T& out) {
        ReadMembers(object, JsonScope(*this), out);
    }
    // T's table over `out` from the members of `object`.
    template <JsonObject T>
    void ReadMembers(const Json& object, const JsonScope& at, T& out);
    // One value of T's kind (or Kind's) into `out`; false, reported, when it is not one (or is refused by the
    // options). The value may hold problems inside that are reported and yet true.
    template <class T, class Kind = JsonKind<T>>
    bool ReadValue(const Json& value, const JsonScope& at, T& out, const JsonFieldOptions& options = {});
    template <class T, class Kind = JsonKind<T>, class EntryRule>
    bool ReadValue(const Json& value, const JsonScope& at, T& out, const JsonFieldOptions& options,
                   EntryRule entryRule);

    // Runs after every object of T is read, with the object, its JSON and its place.
    template <class T>
    void After(std::function<void(T&, const Json&, const JsonScope&)> hook) {
        _after[typeid(T)] = [hook = std::move(hook)](void* out, const Json& json, const JsonScope& at) {
            hook(*static_cast<T*>(out), json, at);
        };
    }
    // Shared objects of T are read by `read` (e.g. looked up by an id) instead of from an object; it reports
    // its own problems and leaves `out` as it is on one.
    template <class T>
    void Resolve(std::function<void(const Json&, const JsonScope&, std::shared_ptr<const T>&)> read) {
        _resolvers[typeid(T)] = [read = std::move(read)](const Json& json, const JsonScope& at, void* out) {
            read(json, at, *static_cast<std::shared_ptr<const T>*>(out));
        };
    }
    bool ResolveShared(std::type_index type, const Json& value, const JsonScope& at, void* out) const;

    // Reports a value that is not what it should be, in the reader's wording.
    void WrongKind(const JsonScope& at, const Json& value, std::string_view expected, bool compound,
                   const JsonFieldOptions& options, double min, double max);
    void Outside(const JsonScope& at, const Json& value, std::string_view expected, double min, double max);
    // `pattern` with the value and the bounds filled in.
    std::string Phrase(std::string_view pattern, const Json& value, std::string_view expected = {},
                       double min = 0, double max = 0) const;

private:
    template <class Table, class T>
    void ReadTable(const Table& table, const Json& object, const JsonScope& at, T& out);
    template <class Field, class T>
    void ReadField(const Field& field, const Json& object, const JsonScope& at, T& out);
    template <class Group, class T>
    void ReadGroup(const Group& group, const Json& object, const JsonScope& at, T& out);
    template <class Table>
    bool Names(const Table& table, std::string_view name) const;
    template <class Table>
    void ReportUnknown(const Table& table, const Json& object, const JsonScope& at);
    template <class T, class Kind, class EntryRule>
    bool ReadList(const Json& value, const JsonScope& at, T& out, const JsonFieldOptions& options,
                  EntryRule entryRule);
    template <class T, class Kind>
    bool ReadFromFile(const Json& name, const JsonScope& at, T& out, JsonFieldOptions options);
    void RunAfter(std::type_index type, void* out, const Json& json, const JsonScope& at) const;

    std::string _source;
    JsonWording _wording;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    std::set<std::string, std::less<>> _tolerated;
    std::map<std::type_index, std::function<void(void*, const Json&, const JsonScope&)>> _after;
    std::map<std::type_index, std::function<void(const Json&, const JsonScope&, void*)>> _resolvers;
};

// ---- the engine's kinds ----
// A kind gives Expected(value) (what a member of this kind should be, for messages), Compound (messages say
// "expected ..., found ..." rather than "... is not ..."), Read(value, out, at) (false when the value is not
// of the kind; `out` is then unchanged) and Write(value). Numbers give Number(value) and the bounds of the
// type instead of a Read, so ranges are checked on the written number.

template <>
struct JsonKind<bool> {
    static constexpr bool Compound = false;
    static std::string Expected(const Json&) { return "true or false"; }
    static bool Read(const Json& value, bool& out, const JsonScope&) {
        if (!value.is_boolean()) {
            return false;
        }
        out = value.get<bool>();
        return true;
    }
    static Json Write(bool value) { return value; }
};

template <>
struct JsonKind<std::string> {
    static constexpr bool Compound = false;
    static std::string Expected(const Json&) { return "a text"; }
    static bool Read(const Json& value, std::string& out, const JsonScope&) {
        if (!value.is_string()) {
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
    static bool IsEmpty(const std::string& value) { return value.empty(); }
    static Json Write(const std::string& value) { return value; }
};

template <class T>
struct JsonKind<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool Compound = false;
    static constexpr bool Integral = std::is_integral_v<T>;
    // Floating fields keep to magnitudes a game setting can mean.
    static constexpr double Lowest = Integral ? static_cast<double>(std::numeric_limits<T>::min()) : -1e30;
    static constexpr double Highest = Integral ? static_cast<double>(std::numeric_limits<T>::max()) : 1e30;
    static std::string Expected(const Json&) { return Integral ? "a whole number" : "a number"; }
    // The number written, when it is one of the kind (a whole number such as 3 or 3.0 for integers).
    static std::optional<double> Number(const Json& value) {
        if (!value.is_number()) {
            return std::nullopt;
        }
        const double number = value.get<double>();
        if (Integral && !value.is_number_integer() && std::floor(number) != number) {
            return std::nullopt;
        }
        return number;
    }
    // Called once Number is in the type's bounds.
    static T From(const Json& value) {
        if constexpr (Integral) {
            if (value.is_number_integer()) {
                return value.get<T>();
            }
        }
        return static_cast<T>(value.get<double>());
    }
    static Json Write(T value) { return value; }
};

// Enumerations with names (EnumNamesOf): the name or the number of one of their values; written as the
// number.
template <NamedEnum E>
struct JsonKind<E> {
    static constexpr bool Compound = false;
    static std::string Expected(const Json&) {
        constexpr auto names = NamesOf<E>();
        if (names.typeName.empty()) {
            return "one of " + EnumChoices<E>();
        }
        return "a " + std::string(names.typeName) + " (" + EnumChoices<E>() + ")";
    }
    static bool Read(const Json& value, E& out, const JsonScope&) {
        std::optional<E> found;
        if (value.is_string()) {
            found = ParseEnum<E>(value.get<std::string>());
        } else if (value.is_number_integer()) {
            found = EnumFromNumber<E>(value.get<long long>());
        }
        if (found) {
            out = *found;
        }
        return found.has_value();
    }
    static Json Write(E value) { return static_cast<std::underlying_type_t<E>>(value); }
};

template <>
struct JsonKind<Vector2> {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "two numbers [x, y]"; }
    static bool Read(const Json& value, Vector2& out, const JsonScope&);
    static Json Write(const Vector2& value) { return Json::array({value.x, value.y}); }
};

template <>
struct JsonKind<Vector3> {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "three numbers [x, y, z]"; }
    static bool Read(const Json& value, Vector3& out, const JsonScope&);
    static Json Write(const Vector3& value) { return Json::array({value.x, value.y, value.z}); }
};

template <>
struct JsonKind<Color> {
    static constexpr bool Compound = false;
    static std::string Expected(const Json&) { return "a colour \"#RRGGBB\" or \"#RRGGBBAA\""; }
    static bool Read(const Json& value, Color& out, const JsonScope&);
};

// A prefab by its name.
template <>
struct JsonKind<Prefab> {
    static constexpr bool Compound = false;
    static std::string Expected(const Json&) { return "a text"; }
    static bool Read(const Json& value, Prefab& out, const JsonScope&) {
        if (!value.is_string()) {
            return false;
        }
        out.name = value.get<std::string>();
        return true;
    }
    static bool IsEmpty(const Prefab& value) { return !value.IsSet(); }
    static Json Write(const Prefab& value) { return value.name; }
};

// An object with a table of its own.
template <JsonObject T>
struct JsonKind<T> {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "an object"; }
    static bool Read(const Json& value, T& out, const JsonScope& at) {
        if (!value.is_object()) {
            return false;
        }
        at.Reader().ReadMembers(value, at, out);
        return true;
    }
    static Json Write(const T& value);
};

// A shared object: read over a copy of the one held (or a fresh one), unless the reader resolves the type.
template <class T>
struct JsonKind<std::shared_ptr<T>> {
    using Object = std::remove_const_t<T>;
    static constexpr bool Compound = JsonKind<Object>::Compound;
    static std::string Expected(const Json& value) { return JsonKind<Object>::Expected(value); }
    static bool Read(const Json& value, std::shared_ptr<T>& out, const JsonScope& at) {
        if constexpr (std::is_const_v<T>) {
            if (at.Reader().ResolveShared(typeid(Object), value, at, &out)) {
                return true;
            }
        }
        auto fresh = out ? std::make_shared<Object>(*out) : std::make_shared<Object>();
        if (!JsonKind<Object>::Read(value, *fresh, at)) {
            return false;
        }
        out = std::move(fresh);
        return true;
    }
    static Json Write(const std::shared_ptr<T>& value) {
        return value ? JsonKind<Object>::Write(*value) : Json(nullptr);
    }
};

// A list; its entries are read by the reader (see JsonBadEntries), not here.
template <class T, class A>
struct JsonKind<std::vector<T, A>> {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "a list"; }
    static Json Write(const std::vector<T, A>& values) {
        Json list = Json::array();
        for (const T& value : values) {
            list.push_back(JsonKind<T>::Write(value));
        }
        return list;
    }
};

// A list of exactly N entries; an entry of the wrong kind keeps its value.
template <class T, size_t N>
struct JsonKind<std::array<T, N>> {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "a list of " + std::to_string(N); }
    static bool Read(const Json& value, std::array<T, N>& out, const JsonScope& at) {
        if (!value.is_array() || value.size() != N) {
            return false;
        }
        for (size_t i = 0; i < N; ++i) {
            at.Reader().ReadValue(value[i], at.Entry(i), out[i]);
        }
        return true;
    }
    static Json Write(const std::array<T, N>& values) {
        Json list = Json::array();
        for (const T& value : values) {
            list.push_back(JsonKind<T>::Write(value));
        }
        return list;
    }
};

// ---- writing ----

// The object as JSON, its members in table order.
template <JsonObject T>
Json ToJson(const T& value);

namespace JsonDetail {

template <class Field>
concept IsEmbed = requires {
    typename Field::PartType;
};
template <class Field>
concept IsGroup = requires(Field field) {
    field.table;
};

template <class Table, class T>
void WriteTable(const Table& table, const T& value, Json& json) {
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& field) {
                    using Field = std::remove_cvref_t<decltype(field)>;
                    if constexpr (IsEmbed<Field>) {
                        WriteTable(Field::PartType::JsonFields(), field.access.Get(value), json);
                    } else if constexpr (IsGroup<Field>) {
                        Json group = Json::object();
                        WriteTable(field.table, value, group);
                        json[std::string(field.name)] = std::move(group);
                    } else {
                        json[std::string(field.name)] = Field::KindType::Write(field.access.Get(value));
                    }
                }(fields),
                ...);
        },
        table.fields);
}

}  // namespace JsonDetail

template <JsonObject T>
Json ToJson(const T& value) {
    Json json = Json::object();
    JsonDetail::WriteTable(T::JsonFields(), value, json);
    return json;
}

template <JsonObject T>
Json JsonKind<T>::Write(const T& value) {
    return ToJson(value);
}

// ---- reading ----

template <JsonObject T>
void JsonReader::ReadMembers(const Json& object, const JsonScope& at, T& out) {
    const auto table = T::JsonFields();
    ReportUnknown(table, object, at);
    ReadTable(table, object, at, out);
    RunAfter(typeid(T), &out, object, at);
}

template <class Table, class T>
void JsonReader::ReadTable(const Table& table, const Json& object, const JsonScope& at, T& out) {
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& field) {
                    using Field = std::remove_cvref_t<decltype(field)>;
                    if constexpr (JsonDetail::IsEmbed<Field>) {
                        ReadTable(Field::PartType::JsonFields(), object, at, field.access.Ref(out));
                    } else if constexpr (JsonDetail::IsGroup<Field>) {
                        ReadGroup(field, object, at, out);
                    } else {
                        ReadField(field, object, at, out);
                    }
                }(fields),
                ...);
        },
        table.fields);
    if (table.check != nullptr) {
        table.check(out, at);
    }
}

template <class Field, class T>
void JsonReader::ReadField(const Field& field, const Json& object, const JsonScope& at, T& out) {
    using Value = typename Field::ValueType;
    using Kind = typename Field::KindType;
    const JsonScope here = at.Member(field.name);
    const auto it = object.find(field.name);
    if (it == object.end() || it->is_null()) {
        if (field.options.required) {
            here.Error(field.options.problem.empty() ? _wording.missing : field.options.problem);
        }
        return;
    }
    Value value = field.access.Get(out);
    if (!ReadValue<Value, Kind>(*it, here, value, field.options, field.entryRule)) {
        return;
    }
    if constexpr (requires { Kind::IsEmpty(std::declval<const Value&>()); }) {
        if (field.options.required && Kind::IsEmpty(value)) {
            here.Error(_wording.empty);
            return;
        }
    }
    if (field.rule != nullptr && !field.rule(value)) {
        here.Error(Phrase(field.ruleProblem, *it));
        return;
    }
    field.access.Set(out, std::move(value));
}

template <class Group, class T>
void JsonReader::ReadGroup(const Group& group, const Json& object, const JsonScope& at, T& out) {
    const auto it = object.find(group.name);
    if (it == object.end() || it->is_null()) {
        return;
    }
    const JsonScope here = at.Member(group.name);
    if (!it->is_object()) {
        WrongKind(here, *it, "an object", true, {}, 0, 0);
        return;
    }
    ReportUnknown(group.table, *it, here);
    ReadTable(group.table, *it, here, out);
}

template <class T, class Kind>
bool JsonReader::ReadValue(const Json& value, const JsonScope& at, T& out, const JsonFieldOptions& options) {
    return ReadValue<T, Kind>(value, at, out, options, nullptr);
}

template <class T, class Kind, class EntryRule>
bool JsonReader::ReadValue(const Json& value, const JsonScope& at, T& out, const JsonFieldOptions& options,
                           EntryRule entryRule) {
    if (options.orFile && value.is_string()) {
        return ReadFromFile<T, Kind>(value, at, out, options);
    }
    const std::string expected = !options.expected.empty() ? std::string(options.expected)
                                 : options.orFile          ? Kind::Expected(value) + " or a file name"
                                                           : Kind::Expected(value);
    if constexpr (requires { Kind::Number(std::declval<const Json&>()); }) {
        const double min = std::max(options.min, Kind::Lowest);
        const double max = std::min(options.max, Kind::Highest);
        const std::optional<double> number = Kind::Number(value);
        if (!number) {
            WrongKind(at, value, expected, Kind::Compound, options, min, max);
            return false;
        }
        if (*number < min || *number > max) {
            Outside(at, value, expected, min, max);
            return false;
        }
        out = Kind::From(value);
        return true;
    } else {
        bool read = false;
        if (!(options.nonEmpty && value.is_array() && value.empty())) {
            if constexpr (!std::is_same_v<typename JsonDetail::ElementOf<T>::Type, JsonDetail::NoElement>) {
                read = ReadList<T, Kind>(value, at, out, options, entryRule);
            } else {
                read = Kind::Read(value, out, at);
            }
        }
        if (!read) {
            WrongKind(at, value, expected, Kind::Compound, options, options.min, options.max);
        }
        return read;
    }
}

template <class T, class Kind, class EntryRule>
bool JsonReader::ReadList(const Json& value, const JsonScope& at, T& out, const JsonFieldOptions& options,
                          EntryRule entryRule) {
    using Element = typename JsonDetail::ElementOf<T>::Type;
    if (!value.is_array()) {
        return false;
    }
    T list;
    for (size_t i = 0; i < value.size(); ++i) {
        const JsonScope entryAt = at.Entry(i);
        const size_t errorsBefore = ErrorCount();
        Element entry{};
        if (!ReadValue(value[i], entryAt, entry)) {
            continue;
        }
        bool keep = options.badEntries == JsonBadEntries::Keep || ErrorCount() == errorsBefore;
        if constexpr (!std::is_same_v<EntryRule, std::nullptr_t>) {
            keep = keep && (entryRule == nullptr || entryRule(list, entry, entryAt));
        }
        if (!keep) {
            if (options.badEntries == JsonBadEntries::LeaveOut) {
                entryAt.Error(_wording.leftOut);
            }
            continue;
        }
        list.push_back(std::move(entry));
    }
    out = std::move(list);
    return true;
}

template <class T, class Kind>
bool JsonReader::ReadFromFile(const Json& name, const JsonScope& at, T& out, JsonFieldOptions options) {
    const std::string file = name.get<std::string>();
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') {
        at.Error(Phrase(_wording.isNot, name, "a file name beside the configuration"));
        return true;
    }
    const auto slash = _source.rfind('/');
    const std::string path =
        (slash == std::string::npos ? std::string() : _source.substr(0, slash + 1)) + file;
    const std::optional<Json> json = ReadObjectFile(path);
    if (!json) {
        return true;
    }
    std::string outer = std::exchange(_source, path);
    options.orFile = false;
    ReadValue<T, Kind>(*json, JsonScope(*this), out, options);
    _source = std::move(outer);
    return true;
}

template <class Table>
bool JsonReader::Names(const Table& table, std::string_view name) const {
    return std::apply(
        [&](const auto&... fields) {
            return ([&](const auto& field) {
                using Field = std::remove_cvref_t<decltype(field)>;
                if constexpr (JsonDetail::IsEmbed<Field>) {
                    return Names(Field::PartType::JsonFields(), name);
                } else {
                    return field.name == name;
                }
            }(fields) ||
                    ...);
        },
        table.fields);
}

template <class Table>
void JsonReader::ReportUnknown(const Table& table, const Json& object, const JsonScope& at) {
    if (table.unknownProblem.empty() && _wording.unknown.empty()) {
        return;
    }
    for (const auto& [name, value] : object.items()) {
        if (Names(table, name) || _tolerated.count(name) != 0) {
            continue;
        }
        if (!table.unknownProblem.empty()) {
            at.Error(name, table.unknownProblem);
        } else {
            at.Warning(name, _wording.unknown);
        }
    }
}

}  // namespace Engine
