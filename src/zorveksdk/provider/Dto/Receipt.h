#pragma once
// A receipt the node attaches to a transaction.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct Receipt {
    std::optional<std::vector<Bytes>> Data;

    ZORVEK_JSON_FIELDS(Data)
};

}  // namespace zorveksdk::provider::Dto
