/*
 * Wraps the prepared transaction in its reply envelope.
 */
#pragma once
// Reply data of transaction/send.

#include "zorveksdk/provider/Dto/Transaction.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct TransactionResult {
    // Holds the whole transaction, not the integer Result inside it.
    std::optional<Dto::Transaction> Result;

    ZORVEK_JSON_FIELDS(Result)
};

}  // namespace zorveksdk::provider::Dto
