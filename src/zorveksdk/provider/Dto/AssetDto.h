/*
 * Carries one asset holding between JSON and C++, with its buckets as nested records; AccountDto
 * keeps a map of these.
 */
#pragma once
// An account's holding of one asset.

#include "zorveksdk/provider/Dto/BuketDto.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct AssetDto {
    std::optional<std::string> Address;
    std::optional<std::string> AssetId;
    std::int64_t AssetType = 0;
    std::int64_t Balance = 0;
    // Stored beside the integer amounts; nothing in this record applies it to them.
    std::int64_t Precision = 0;
    std::int64_t FrozenBalance = 0;
    std::int64_t UnfrozenBalance = 0;
    // May be nullopt, so test it before looping.
    std::optional<std::vector<Dto::BuketDto>> Buckets;

    ZORVEK_JSON_FIELDS(Address, AssetId, AssetType, Balance, Precision, FrozenBalance, UnfrozenBalance,
                       Buckets)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
