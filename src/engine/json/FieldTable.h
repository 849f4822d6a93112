#pragma once
// Field tables: a type declares its JSON members once, in order, and the one table serves reading
// (Engine::JsonReader) and writing (Engine::ToJson):
//   static constexpr auto JsonFields() {
//       return Engine::JsonTable(Engine::JsonField("width", &Window::_width).Range(64, 16384),
//                                Engine::JsonField("title", &Window::_title).Required());
//   }
// Reading is lenient: an absent member keeps the value the object already holds (its default), and so does a
// wrong one, which is reported with its path. A table may add a rule over several of its fields (Check).
// This header is light (no JSON parser); the reading and writing live in engine/json/JsonReader.h.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

using Json = nlohmann::ordered_json;
class JsonReader;

// Where a value stands while it is read: the reader and the value's path ("levels[3].price"). Scopes live on
// the stack of the read and point at their parent; the path text is only made for a message.
class JsonScope {
public:
    // The top of the document the reader reads.
    explicit JsonScope(JsonReader& reader) : _reader(&reader) {}

    JsonScope Member(std::string_view key) const { return JsonScope(_reader, this, key, NoIndex); }
    JsonScope Entry(size_t index) const { return JsonScope(_reader, this, {}, index); }

    JsonReader& Reader() const { return *_reader; }
    std::string Path() const;

    // A problem with this value, or with its member `key`.
    void Error(std::string_view problem) const;
    void Error(std::string_view key, std::string_view problem) const { Member(key).Error(problem); }
    void Warning(std::string_view problem) const;
    void Warning(std::string_view key, std::string_view problem) const { Member(key).Warning(problem); }

private:
    static constexpr size_t NoIndex = static_cast<size_t>(-1);
    JsonScope(JsonReader* reader, const JsonScope* parent, std::string_view key, size_t index)
        : _reader(reader), _parent(parent), _key(key), _index(index) {}
    void AppendPath(std::string& path) const;

    JsonReader* _reader;
    const JsonScope* _parent = nullptr;
    std::string_view _key;
    size_t _index = NoIndex;
};

// How values of T are read and written. The engine's kinds are in JsonReader.h; a type with a table of its
// own is an object, and a type may bring a kind of its own.
template <class T, class Enable = void>
struct JsonKind;

// What happens to an entry of a list that cannot be read whole.
enum class JsonBadEntries {
    Keep,              // its bad members keep their defaults; only an entry of the wrong kind is left out
    LeaveOut,          // any problem inside leaves it out, and that is said
    LeaveOutSilently,  // the same, with only the problems themselves reported
};

struct JsonFieldOptions {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool required = false;
    // A list that must not be empty.
    bool nonEmpty = false;
    // An object that may instead be the name of a file beside the one being read.
    bool orFile = false;
    JsonBadEntries badEntries = JsonBadEntries::Keep;
    // What the member should be ("a positive number of seconds"), instead of what its kind says.
    std::string_view expected;
    // The whole problem text when the member is missing or of the wrong kind.
    std::string_view problem;

    constexpr bool Ranged() const {
        return min != -std::numeric_limits<double>::infinity() ||
               max != std::numeric_limits<double>::infinity();
    }
};

namespace JsonDetail {

struct NoElement {};
template <class T>
struct ElementOf {
    using Type = NoElement;
};
template <class T, class A>
struct ElementOf<std::vector<T, A>> {
    using Type = T;
};

template <class Owner, class T>
struct MemberAccess {
    T Owner::*member;
    const T& Get(const Owner& owner) const { return owner.*member; }
    void Set(Owner& owner, T&& value) const { owner.*member = std::move(value); }
};

template <class Owner, class T, class Getter, class Setter>
struct PropertyAccess {
    Getter getter;
    Setter setter;
    T Get(const Owner& owner) const { return std::invoke(getter, owner); }
    void Set(Owner& owner, T&& value) const { std::invoke(setter, owner, std::move(value)); }
};

}  // namespace JsonDetail

// One member of a table: its JSON name, how to reach the value, and what is asked of it.
template <class Owner, class T, class Access, class Kind>
struct JsonFieldSpec {
    using OwnerType = Owner;
    using ValueType = T;
    using KindType = Kind;
    using Element = typename JsonDetail::ElementOf<T>::Type;
    // Whether a list keeps an entry; it may report why not. Called with the entries kept so far.
    using EntryRule = bool (*)(const T& kept, const Element& entry, const JsonScope& at);

    std::string_view name;
    Access access;
    JsonFieldOptions options{};
    bool (*rule)(const T&) = nullptr;
    std::string_view ruleProblem;
    EntryRule entryRule = nullptr;

    // Numbers outside min..max are refused.
    constexpr JsonFieldSpec Range(double min, double max) const {
        JsonFieldSpec field = *this;
        field.options.min = min;
        field.options.max = max;
        return field;
    }
    constexpr JsonFieldSpec AtLeast(double min) const {
        JsonFieldSpec field = *this;
        field.options.min = min;
        return field;
    }
    // Absent (or empty text) is a problem.
    constexpr JsonFieldSpec Required() const {
        JsonFieldSpec field = *this;
        field.options.required = true;
        return field;
    }
    constexpr JsonFieldSpec NonEmpty() const {
        JsonFieldSpec field = *this;
        field.options.nonEmpty = true;
        return field;
    }
    constexpr JsonFieldSpec OrFile() const {
        JsonFieldSpec field = *this;
        field.options.orFile = true;
        return field;
    }
    constexpr JsonFieldSpec BadEntries(JsonBadEntries policy) const {
        JsonFieldSpec field = *this;
        field.options.badEntries = policy;
        return field;
    }
    constexpr JsonFieldSpec Expect(std::string_view expected) const {
        JsonFieldSpec field = *this;
        field.options.expected = expected;
        return field;
    }
    constexpr JsonFieldSpec Problem(std::string_view problem) const {
        JsonFieldSpec field = *this;
        field.options.problem = problem;
        return field;
    }
    // A value of the right kind that `valid` refuses is reported with `problem` ("{value}" shows it) and not
    // taken.
    constexpr JsonFieldSpec Rule(bool (*valid)(const T&), std::string_view problem) const {
        JsonFieldSpec field = *this;
        field.rule = valid;
        field.ruleProblem = problem;
        return field;
    }
    constexpr JsonFieldSpec EachEntry(EntryRule keep) const {
        JsonFieldSpec field = *this;
        field.entryRule = keep;
        return field;
    }
};

// The members of another object, read from and written to the same JSON object (a part held by value, or a
// base class).
template <class Owner, class Part, class Access>
struct JsonEmbedSpec {
    using OwnerType = Owner;
    using PartType = Part;
    Access access;
};

// Fields of the owner that the file groups in an object of their own ({"window": {"width": 540}}).
template <class Owner, class Table>
struct JsonGroupSpec {
    using OwnerType = Owner;
    std::string_view name;
    Table table;
};

// A table: the fields in order, an optional rule over several of them, and how members it does not name are
// treated (by default as the reader says; with UnknownMembers, each is an error with that text).
template <class Owner, class... Fields>
struct JsonTableSpec {
    using OwnerType = Owner;
    std::tuple<Fields...> fields;
    void (*check)(Owner&, const JsonScope&) = nullptr;
    std::string_view unknownProblem;

    constexpr JsonTableSpec Check(void (*rule)(Owner&, const JsonScope&)) const {
        JsonTableSpec table = *this;
        table.check = rule;
        return table;
    }
    constexpr JsonTableSpec UnknownMembers(std::string_view problem) const {
        JsonTableSpec table = *this;
        table.unknownProblem = problem;
        return table;
    }
};

// A member field: JsonField("name", &Owner::_name), read and written with T's kind (or Kind's).
template <class Kind = void, class Owner, class T>
constexpr auto JsonField(std::string_view name, T Owner::*member) {
    using K = std::conditional_t<std::is_void_v<Kind>, JsonKind<T>, Kind>;
    using Access = JsonDetail::MemberAccess<Owner, T>;
    return JsonFieldSpec<Owner, T, Access, K>{name, Access{member}};
}

// A field behind a getter and a setter (member functions or callables taking the owner).
template <class Owner, class Kind = void, class Getter, class Setter>
constexpr auto JsonProperty(std::string_view name, Getter getter, Setter setter) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter, const Owner&>>;
    using K = std::conditional_t<std::is_void_v<Kind>, JsonKind<T>, Kind>;
    using Access = JsonDetail::PropertyAccess<Owner, T, Getter, Setter>;
    return JsonFieldSpec<Owner, T, Access, K>{name, Access{getter, setter}};
}

namespace JsonDetail {

template <class Owner, class Part>
struct EmbedMember {
    Part Owner::*member;
    const Part& Get(const Owner& owner) const { return owner.*member; }
    Part& Ref(Owner& owner) const { return owner.*member; }
};

template <class Owner, class Base>
struct EmbedBase {
    const Base& Get(const Owner& owner) const { return static_cast<const Base&>(owner); }
    Base& Ref(Owner& owner) const { return static_cast<Base&>(owner); }
};

}  // namespace JsonDetail

template <class Owner, class Part>
constexpr auto JsonEmbed(Part Owner::*member) {
    using Access = JsonDetail::EmbedMember<Owner, Part>;
    return JsonEmbedSpec<Owner, Part, Access>{Access{member}};
}

template <class Owner, class Base>
constexpr auto JsonBase() {
    static_assert(std::is_base_of_v<Base, Owner>);
    using Access = JsonDetail::EmbedBase<Owner, Base>;
    return JsonEmbedSpec<Owner, Base, Access>{Access{}};
}

template <class First, class... Rest>
constexpr auto JsonTable(First first, Rest... rest) {
    using Owner = typename First::OwnerType;
    static_assert((std::is_same_v<Owner, typename Rest::OwnerType> && ...),
                  "every field of a table has one owner");
    return JsonTableSpec<Owner, First, Rest...>{{first, rest...}};
}

template <class First, class... Rest>
constexpr auto JsonGroup(std::string_view name, First first, Rest... rest) {
    auto table = JsonTable(first, rest...);
    return JsonGroupSpec<typename First::OwnerType, decltype(table)>{name, table};
}

// A type that declares its members with a table.
template <class T>
concept JsonObject = requires {
    T::JsonFields();
};

}  // namespace Engine
