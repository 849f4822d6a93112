#pragma once
// One step of a percentage royalty.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct RoyalityInfo {
    std::int64_t Amount = 0;
    std::int64_t Percentage = 0;

    ZORVEK_JSON_FIELDS(Amount, Percentage)
};

}  // namespace zorveksdk::provider::Dto
