#pragma once
// The desktop default: the key file holds the key itself and owner-only permissions protect it.

#include "engine/prefs/IKeyWrapper.h"

namespace Engine {

class IdentityKeyWrapper : public IKeyWrapper {
public:
    std::optional<std::vector<uint8_t>> Unwrap(const std::vector<uint8_t>& stored) override;
    std::vector<uint8_t> Wrap(const std::vector<uint8_t>& key) override;
};

}  // namespace Engine
