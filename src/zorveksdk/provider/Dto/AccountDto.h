#pragma once
// An account as the chain API reports it.

#include "zorveksdk/provider/Dto/AssetDto.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct AccountDto {
    std::optional<std::string> Address;
    std::int64_t Nonce = 0;
    std::optional<std::string> Username;
    std::optional<std::string> RootHash;
    std::int64_t Balance = 0;
    std::int64_t FrozenBalance = 0;
    std::int64_t Allowance = 0;
    std::optional<std::map<std::string, Dto::AssetDto>> Assets;

    ZORVEK_JSON_FIELDS(Address, Nonce, Username, RootHash, Balance, FrozenBalance, Allowance, Assets)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
