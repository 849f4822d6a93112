#pragma once
// The body of transaction/broadcast: {"tx": transaction}.

#include "zorveksdk/provider/Dto/Transaction.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct ToBoradcast {
    std::optional<Dto::Transaction> Tx;

    ZORVEK_JSON_FIELDS(Tx)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
