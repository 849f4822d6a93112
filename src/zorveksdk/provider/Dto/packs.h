#pragma once
// One price pack of an initial token offering.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct packs {
    float amount = 0;
    float price = 0;

    ZORVEK_JSON_FIELDS(amount, price)
};

}  // namespace zorveksdk::provider::Dto
