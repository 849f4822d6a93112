#pragma once
// A parsed application/x-www-form-urlencoded body. Parsing is strict about escapes: a body with a
// broken percent escape is refused as a whole rather than guessed at.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brisko::Localnet {

class FormData {
public:
    static constexpr size_t MaxFields = 64;

    static std::optional<FormData> Parse(std::string_view body);

    // The first value of the field, when present.
    std::optional<std::string> Get(std::string_view name) const;
    // The first value, or the empty text when absent.
    std::string Value(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return _fields; }

    // Encodes fields the way a browser form does (for tests and tools).
    static std::string Encode(const std::vector<std::pair<std::string, std::string>>& fields);

private:
    std::vector<std::pair<std::string, std::string>> _fields;
};

}  // namespace Brisko::Localnet
