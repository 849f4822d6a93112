/*
 * Wraps the decoded transaction in its reply envelope.
 */
#pragma once
// Reply data of transaction/decode.

#include "zorveksdk/provider/Dto/TransactionAPI.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct TransactionAPIResult {
    // Empty until a transaction is present, so check it before use.
    std::optional<Dto::TransactionAPI> Tx;

    ZORVEK_JSON_FIELDS(Tx)
};

}  // namespace zorveksdk::provider::Dto
