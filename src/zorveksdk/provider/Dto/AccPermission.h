/*
 * Carries one account permission between JSON and C++, with its signers as nested AccKey records.
 */
#pragma once
// One permission of an account.

#include "zorveksdk/provider/Dto/AccKey.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct AccPermission {
    std::int32_t type = 0;
    std::optional<std::string> permissionName;
    std::int64_t threshold = 0;
    std::optional<std::string> operations;
    // Nullopt and an empty list are different states, so test for a value before looping.
    std::optional<std::vector<Dto::AccKey>> signers;

    ZORVEK_JSON_FIELDS(type, permissionName, threshold, operations, signers)
};

}  // namespace zorveksdk::provider::Dto
