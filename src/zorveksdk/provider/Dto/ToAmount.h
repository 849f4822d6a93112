#pragma once
// One recipient of a transfer: the address and the amount in whole tokens.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct ToAmount {
    std::optional<std::string> To;
    float Amount = 0;

    ZORVEK_JSON_FIELDS(To, Amount)
};

}  // namespace zorveksdk::provider::Dto
