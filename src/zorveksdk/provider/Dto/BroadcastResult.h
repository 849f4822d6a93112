#pragma once
// Reply data of transaction/broadcast.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct BroadcastResult {
    std::int64_t TxCount = 0;
    std::optional<std::string> TxHash;

    ZORVEK_JSON_FIELDS(TxCount, TxHash)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
