/*
 * Holds staking settings that both CreateAssetContract and TriggerAssetContract embed by value, so
 * a change here alters the JSON of both.
 */
#pragma once
// Staking rules of an asset.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct StakingObject {
    std::int32_t type = 0;
    std::int64_t apr = 0;
    std::int64_t minEpochsToClaim = 0;
    std::int64_t minEpochsToUnstake = 0;
    std::int64_t minEpochsToWithdraw = 0;

    ZORVEK_JSON_FIELDS(type, apr, minEpochsToClaim, minEpochsToUnstake, minEpochsToWithdraw)
};

}  // namespace zorveksdk::provider::Dto
