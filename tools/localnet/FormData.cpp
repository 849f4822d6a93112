/*
 * Reads and writes URL-encoded form bodies. Parse splits the raw text at "&" and "=" before
 * decoding, so an encoded separator stays part of its name or value; one malformed escape rejects
 * the whole body. Encode produces text that Parse reads back to the same fields, within the field
 * limit.
 */
#include "localnet/FormData.h"

namespace Brisko::Localnet {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Two more characters must follow: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65,
            // the letter A.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<FormData> FormData::Parse(std::string_view body) {
    FormData form;
    size_t start = 0;
    // When the body is empty or ends in "&", start equals the size; the last piece is then empty
    // and skipped. An empty body gives a form without fields.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Empty pieces, as in "a=1&&b=2", do not count towards the limit.
            if (form._fields.size() >= MaxFields) {
                return std::nullopt;
            }
            // Only the first "=" separates: "a=b=c" has the value "b=c", and a bare "a" has an
            // empty value.
            size_t equals = pair.find('=');
            std::string_view rawName = pair.substr(0, equals);
            std::string_view rawValue =
                equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
            auto name = Decode(rawName);
            auto value = Decode(rawValue);
            if (!name || !value) {
                return std::nullopt;
            }
            form._fields.emplace_back(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return form;
}

// Names match exactly, including case, and the first of several equal names wins.
std::optional<std::string> FormData::Get(std::string_view name) const {
    for (const auto& [key, value] : _fields) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// A missing field and an empty one look alike here; use Get to tell them apart.
std::string FormData::Value(std::string_view name) const {
    return Get(name).value_or(std::string());
}

std::string FormData::Encode(const std::vector<std::pair<std::string, std::string>>& fields) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    auto append = [](std::string& out, std::string_view text) {
        // Unsigned, so that bytes from 128 up give a valid index into Digits. A space becomes
        // "%20" and a plus "%2B", so Decode does not mistake the plus for a space.
        for (unsigned char c : text) {
            bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '.' || c == '_' || c == '~';
            if (unreserved) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(Digits[c >> 4]);
                out.push_back(Digits[c & 15]);
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) {
            out.push_back('&');
        }
        append(out, name);
        out.push_back('=');
        append(out, value);
    }
    return out;
}

}  // namespace Brisko::Localnet
