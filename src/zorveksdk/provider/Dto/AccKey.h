#pragma once
// One signer of an account permission.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct AccKey {
    std::optional<std::string> address;
    std::int32_t weight = 0;

    ZORVEK_JSON_FIELDS(address, weight)
};

}  // namespace zorveksdk::provider::Dto
