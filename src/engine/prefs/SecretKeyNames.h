#pragma once
// Which preference keys hold secrets, as the game declares them when it opens the store: exact names, and
// prefixes that cover every key starting with them (one key per account, say). Nothing else is secret.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SecretKeyNames {
    std::vector<std::string> names;
    std::vector<std::string> prefixes;

    bool Contains(std::string_view key) const {
        for (const std::string& name : names) {
            if (key == name) {
                return true;
            }
        }
        for (const std::string& prefix : prefixes) {
            if (!prefix.empty() && key.starts_with(prefix)) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace Engine
