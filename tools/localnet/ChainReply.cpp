/*
 * Holds the JSON and text encoding shared by the servers' handlers. Replies leave in one envelope
 * of data, error and code, and bodies come in through a parser that reports bad input as an empty
 * optional instead of throwing. The base64 and hex helpers wrap libsodium and accept a text only
 * when it is consumed to its end.
 */
#include "localnet/ChainReply.h"

#include <sodium.h>

namespace Brisko::Localnet {

namespace {

// Folds only ASCII letters, so the result does not depend on the locale; other bytes must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace

JsonReply ChainReply::Success(const Json& data) {
    Json envelope;
    envelope["data"] = data;
    envelope["error"] = "";
    envelope["code"] = Successful;
    return {200, Dump(envelope)};
}

JsonReply ChainReply::Failure(int status, std::string_view code, std::string_view error) {
    Json envelope;
    envelope["data"] = nullptr;
    envelope["error"] = error;
    envelope["code"] = code;
    return {status, Dump(envelope)};
}

std::optional<Json> ChainReply::ParseObject(std::string_view body) {
    bool tooDeep = false;
    // Returning false merely drops the nested value and parsing goes on. The flag is needed
    // because the remaining object could otherwise look complete.
    Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    Json value = Json::parse(body.begin(), body.end(), limit, false);
    if (tooDeep || value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

std::string ChainReply::Dump(const Json& value) {
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// When keys differ only in case, the first in iteration order wins. The pointer is valid only as
// long as the object lives unchanged.
const Json* ChainReply::Member(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

std::string ChainReply::Base64(const Bytes& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts a closing zero byte: 3 bytes need 5 places, of which 4 are text.
    out.resize(out.size() - 1);
    return out;
}

std::optional<Bytes> ChainReply::FromBase64(std::string_view text) {
    // Room for the largest result: 8 characters give 9 bytes of space for at most 6 decoded.
    Bytes out(text.size() / 4 * 3 + 3);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

std::string ChainReply::Hex(const Bytes& bytes) {
    // The extra place is for the zero byte libsodium writes, cut off again below.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.resize(bytes.size() * 2);
    return out;
}

std::optional<Bytes> ChainReply::FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    Bytes out(text.size() / 2);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end) != 0 ||
        end != text.data() + text.size() || length != out.size()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace Brisko::Localnet
