#pragma once
// A role an address holds on an asset.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct Role {
    std::optional<std::string> Address;
    bool HasRoleMint = false;
    bool HasRoleSetITOPrices = false;

    ZORVEK_JSON_FIELDS(Address, HasRoleMint, HasRoleSetITOPrices)
};

}  // namespace zorveksdk::provider::Dto
