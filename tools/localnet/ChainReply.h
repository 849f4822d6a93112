#pragma once
// The chain services' reply envelope {"data":..,"error":"","code":"successful"} and the JSON helpers
// both services share. Members of request bodies are matched without regard to letter case.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Localnet {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

struct JsonReply {
    int status = 200;
    std::string body;
};

class ChainReply {
public:
    static constexpr std::string_view Successful = "successful";

    static JsonReply Success(const Json& data);
    static JsonReply Failure(int status, std::string_view code, std::string_view error);

    // Request bodies nest a few levels; deeper texts are refused before a deep tree is built (copying
    // or comparing one would recurse once per level).
    static constexpr int MaxDepth = 32;

    // The body as a JSON object, or nothing when it is not JSON, not an object or nested too deeply.
    static std::optional<Json> ParseObject(std::string_view body);

    // Compact text; invalid UTF-8 in texts is replaced rather than thrown on.
    static std::string Dump(const Json& value);
    // The member of an object whose name equals `name` ignoring case, or nullptr.
    static const Json* Member(const Json& object, std::string_view name);

    static std::string Base64(const Bytes& bytes);
    // Strict standard Base64 with padding.
    static std::optional<Bytes> FromBase64(std::string_view text);
    static std::string Hex(const Bytes& bytes);
    static std::optional<Bytes> FromHex(std::string_view text);
};

}  // namespace Brisko::Localnet
