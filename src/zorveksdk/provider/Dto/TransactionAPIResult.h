#pragma once

#include "zorveksdk/provider/Dto/TransactionAPI.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

// Reply data of transaction/decode.
struct TransactionAPIResult {
    std::optional<Dto::TransactionAPI> Tx;

    ZORVEK_JSON_FIELDS(Tx)
};

}  // namespace zorveksdk::provider::Dto
