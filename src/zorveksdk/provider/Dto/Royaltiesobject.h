/*
 * Combines a receiving address with transfer and market royalties, and is embedded by value in
 * CreateAssetContract.
 */
#pragma once
// Royalties of an asset.

#include "zorveksdk/provider/Dto/RoyalityInfo.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct Royaltiesobject {
    std::optional<std::string> address;
    // A list of steps, each with its own amount and percentage, unlike marketPercentage, which is
    // one number.
    std::optional<std::vector<Dto::RoyalityInfo>> transferPercentage;
    std::int64_t transferFixed = 0;
    std::int64_t marketPercentage = 0;
    std::int64_t marketFixed = 0;

    ZORVEK_JSON_FIELDS(address, transferPercentage, transferFixed, marketPercentage, marketFixed)
};

}  // namespace zorveksdk::provider::Dto
