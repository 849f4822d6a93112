#pragma once
// Writes and reads every JSON body of the library with one fixed set of rules:
// member names are the declared names in camelCase (an initial run of capitals is lowered up to the
// last capital before a lower-case letter: TxHash -> txHash, KDAFee -> kdaFee, ID -> id); dictionary
// keys are data (token ids such as "ZVQ-2U7V", addresses, URI names) and are written exactly as they are;
// null members are left out, members come in declaration order, output is compact, enumerations are
// integers and byte arrays Base64 text. Reading matches member names without regard to case, skips JSON
// nulls and ignores members it does not know.

#include "zorveksdk/core/Bytes.h"
#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/RawContract.h"
#include "zorveksdk/provider/Helper/Json.h"
#include "zorveksdk/provider/Helper/JsonException.h"
#include "zorveksdk/provider/Helper/JsonFields.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorveksdk::provider::Helper {

namespace JsonDetail {

// Where in the document a value sits; the text is only built when reading fails.
struct Path {
    const Path* parent = nullptr;
    std::string_view member;
    std::size_t index = 0;
    bool isIndex = false;

    std::string ToString() const;
};

[[noreturn]] void Fail(const Path& path, std::string_view expected, const Json& found);
std::string CamelCase(std::string_view name);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string Base64Encode(const Bytes& bytes);
Bytes Base64Decode(const Json& value, const Path& path);
Json WriteFloatingPoint(double value, bool singlePrecision);
std::int64_t ReadSigned(const Json& value, const Path& path, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& value, const Path& path, std::uint64_t max);
double ReadFloatingPoint(const Json& value, const Path& path);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept Record = requires(const T& value) {
    T::VisitJsonFields(value, [](const char*, const auto&) {});
};

template <class T>
bool IsNull(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (IsSharedPtr<T>::value) {
        return value == nullptr;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value.is_null();
    } else {
        return false;
    }
}

template <class T>
Json Write(const T& value);

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        static_assert(std::is_integral_v<K>, "dictionary keys are text or integers");
        return std::to_string(key);
    }
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value) : Json(nullptr);
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? value->ToJson() : Json(nullptr);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return WriteFloatingPoint(static_cast<double>(value), std::is_same_v<T, float>);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return Json(Base64Encode(value));
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) {
            array.push_back(Write(element));
        }
        return array;
    } else if constexpr (IsMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value) {
            object[KeyText(key)] = Write(element);
        }
        return object;
    } else if constexpr (Record<T>) {
        Json object = Json::object();
        T::VisitJsonFields(value, [&object](const char* name, const auto& member) {
            if (!IsNull(member)) {
                object[CamelCase(name)] = Write(member);
            }
        });
        return object;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form");
    }
}

template <class T>
void Read(const Json& json, T& out, const Path& path);

template <class K>
K ReadKey(const std::string& key, const Path& path) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        Json asNumber;
        try {
            std::size_t used = 0;
            long long number = std::stoll(key, &used);
            if (used != key.size()) {
                Fail(path, "an integer dictionary key", Json(key));
            }
            asNumber = number;
        } catch (const std::logic_error&) {
            Fail(path, "an integer dictionary key", Json(key));
        }
        K parsed{};
        Read(asNumber, parsed, path);
        return parsed;
    }
}

template <class T>
void Read(const Json& json, T& out, const Path& path) {
    if constexpr (std::is_same_v<T, Json>) {
        out = json;
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
        } else {
            typename T::value_type value{};
            Read(json, value, path);
            out = std::move(value);
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename T::element_type;
        static_assert(std::is_same_v<Element, Dto::IContract>, "only contracts are held by pointer");
        out = json.is_null() ? nullptr : std::make_shared<Dto::RawContract>(json);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            Fail(path, "true or false", json);
        }
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        Underlying value{};
        Read(json, value, path);
        out = static_cast<T>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out = static_cast<T>(
            ReadSigned(json, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(ReadUnsigned(json, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        double value = ReadFloatingPoint(json, path);
        if constexpr (std::is_same_v<T, float>) {
            if (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max()) {
                Fail(path, "a number within single precision", json);
            }
        }
        out = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            Fail(path, "a text", json);
        }
        out = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, Bytes>) {
        out = Base64Decode(json, path);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            Fail(path, "an array", json);
        }
        T result;
        result.reserve(json.size());
        std::size_t index = 0;
        for (const auto& element : json) {
            Path elementPath{&path, {}, index++, true};
            typename T::value_type value{};
            if (!element.is_null()) {
                Read(element, value, elementPath);
            }
            result.push_back(std::move(value));
        }
        out = std::move(result);
    } else if constexpr (IsMap<T>::value) {
        if (!json.is_object()) {
            Fail(path, "an object", json);
        }
        T result;
        for (const auto& [key, element] : json.items()) {
            Path elementPath{&path, key, 0, false};
            typename T::mapped_type value{};
            if (!element.is_null()) {
                Read(element, value, elementPath);
            }
            result[ReadKey<typename T::key_type>(key, elementPath)] = std::move(value);
        }
        out = std::move(result);
    } else if constexpr (Record<T>) {
        if (!json.is_object()) {
            Fail(path, "an object", json);
        }
        // Plain names rather than structured bindings: lambdas may not capture bindings before clang 16.
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const Json& element = it.value();
            if (element.is_null()) {
                continue;
            }
            // The last member that matches a name wins, as it would when read member by member.
            T::VisitJsonFields(out, [&](const char* name, auto& member) {
                if (EqualsIgnoreCase(key, name)) {
                    Path memberPath{&path, key, 0, false};
                    Read(element, member, memberPath);
                }
            });
        }
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form");
    }
}

}  // namespace JsonDetail

class JsonSerializerWrapper {
public:
    // Deepest nesting accepted when parsing; deeper texts are refused before they are built.
    static constexpr int MaxDepth = 256;

    template <class T>
    static std::string Serialize(const T& value) {
        return Dump(JsonDetail::Write(value));
    }

    // Fails with JsonException when the text is not JSON or does not fit T.
    template <class T>
    static T Deserialize(std::string_view json) {
        return FromJsonValue<T>(Parse(json));
    }

    // A null text is an argument error naming "json".
    template <class T>
    static T Deserialize(const char* json) {
        if (json == nullptr) {
            ThrowNullJson();
        }
        return Deserialize<T>(std::string_view(json));
    }

    template <class T>
    static Json ToJsonValue(const T& value) {
        return JsonDetail::Write(value);
    }

    template <class T>
    static T FromJsonValue(const Json& json) {
        T value{};
        JsonDetail::Path root;
        JsonDetail::Read(json, value, root);
        return value;
    }

    static Json Parse(std::string_view text);
    static std::string Dump(const Json& json);
    static std::string CamelCase(std::string_view name) { return JsonDetail::CamelCase(name); }

private:
    [[noreturn]] static void ThrowNullJson();
};

}  // namespace zorveksdk::provider::Helper
