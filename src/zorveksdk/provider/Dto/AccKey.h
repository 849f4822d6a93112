#pragma once

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

// One signer of an account permission.
struct AccKey {
    std::optional<std::string> address;
    std::int32_t weight = 0;

    ZORVEK_JSON_FIELDS(address, weight)
};

}  // namespace zorveksdk::provider::Dto
