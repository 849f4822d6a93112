/*
 * Plain record for one bucket inside AssetDto::Buckets, filled from JSON.
 */
#pragma once
// A frozen bucket of an asset.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct BuketDto {
    // Text fields are optional and numbers start at 0, so a 0 may also mean that nothing was set.
    std::optional<std::string> Id;
    std::int64_t StakedAt = 0;
    std::int64_t StakedEpoch = 0;
    std::int64_t UnstakedEpoch = 0;
    std::int64_t Balance = 0;
    std::optional<std::string> Delegation;
    std::optional<std::string> ValidatorName;

    ZORVEK_JSON_FIELDS(Id, StakedAt, StakedEpoch, UnstakedEpoch, Balance, Delegation, ValidatorName)
};

}  // namespace zorveksdk::provider::Dto
