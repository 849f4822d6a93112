#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <sodium.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace zorveksdk::provider::Helper {

namespace JsonDetail {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

const char* KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            break;
    }
    return "an unknown value";
}

}  // namespace

std::string Path::ToString() const {
    std::string text;
    if (parent != nullptr) {
        text = parent->ToString();
    }
    if (isIndex) {
        text += "[" + std::to_string(index) + "]";
    } else if (!member.empty()) {
        if (!text.empty()) {
            text += ".";
        }
        text += member;
    }
    return text;
}

void Fail(const Path& path, std::string_view expected, const Json& found) {
    std::string where = path.ToString();
    throw JsonException("JSON value " + (where.empty() ? std::string("at the top") : "at " + where) + " is " +
                        KindName(found) + ", expected " + std::string(expected));
}

std::string CamelCase(std::string_view name) {
    std::string result(name);
    if (result.empty() || !IsUpperAscii(result[0])) {
        return result;
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (i == 1 && !IsUpperAscii(result[i])) {
            break;
        }
        bool hasNext = i + 1 < result.size();
        // Keep the capital that starts the next word: "KDAFee" -> "kdaFee", not "kdafee".
        if (i > 0 && hasNext && !IsUpperAscii(result[i + 1])) {
            break;
        }
        result[i] = LowerAscii(result[i]);
    }
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Base64Encode(const Bytes& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The length above counts the terminating zero.
    text.resize(text.size() - 1);
    return text;
}

Bytes Base64Decode(const Json& value, const Path& path) {
    if (!value.is_string()) {
        Fail(path, "a Base64 text", value);
    }
    const std::string& text = value.get_ref<const std::string&>();
    Bytes bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        Fail(path, "a Base64 text", value);
    }
    bytes.resize(length);
    return bytes;
}

Json WriteFloatingPoint(double value, bool singlePrecision) {
    if (!std::isfinite(value)) {
        throw JsonException("cannot write a number that is not finite");
    }
    if (!singlePrecision) {
        return Json(value);
    }
    // A float is written with the fewest digits that read back to it: 0.1f as 0.1, not 0.100000001.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value));
    if (error != std::errc()) {
        throw JsonException("cannot write a single-precision number");
    }
    *end = '\0';
    return Json(std::strtod(buffer, nullptr));
}

std::int64_t ReadSigned(const Json& value, const Path& path, std::int64_t min, std::int64_t max) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(max)) {
            return static_cast<std::int64_t>(number);
        }
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= min && number <= max) {
            return number;
        }
    } else if (value.is_number_float()) {
        double number = value.get<double>();
        // Whole numbers written with a fraction or exponent (3.0, 1e3) are accepted.
        if (std::trunc(number) == number && number >= static_cast<double>(min) &&
            number < -static_cast<double>(min) && number <= static_cast<double>(max)) {
            return static_cast<std::int64_t>(number);
        }
    }
    Fail(path, "an integer from " + std::to_string(min) + " to " + std::to_string(max), value);
}

std::uint64_t ReadUnsigned(const Json& value, const Path& path, std::uint64_t max) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= max) {
            return number;
        }
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= 0 && static_cast<std::uint64_t>(number) <= max) {
            return static_cast<std::uint64_t>(number);
        }
    } else if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::trunc(number) == number && number >= 0 && number < 18446744073709551616.0 &&
            static_cast<std::uint64_t>(number) <= max) {
            return static_cast<std::uint64_t>(number);
        }
    }
    Fail(path, "an integer from 0 to " + std::to_string(max), value);
}

double ReadFloatingPoint(const Json& value, const Path& path) {
    if (!value.is_number()) {
        Fail(path, "a number", value);
    }
    return value.get<double>();
}

}  // namespace JsonDetail

namespace {

// Nesting depth of a JSON text, counted outside strings; texts that are not JSON are left to the parser.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json JsonSerializerWrapper::Parse(std::string_view text) {
    // Deep nesting would make later copies and writes recurse without bound.
    if (NestsDeeperThan(text, MaxDepth)) {
        throw JsonException("JSON text nests deeper than " + std::to_string(MaxDepth) + " levels");
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        throw JsonException(std::string("Invalid JSON: ") + error.what());
    }
}

std::string JsonSerializerWrapper::Dump(const Json& json) {
    try {
        return json.dump();
    } catch (const Json::exception& error) {
        throw JsonException(std::string("Cannot write JSON: ") + error.what());
    }
}

void JsonSerializerWrapper::ThrowNullJson() {
    throw std::invalid_argument("Value cannot be null. (Parameter 'json')");
}

}  // namespace zorveksdk::provider::Helper
