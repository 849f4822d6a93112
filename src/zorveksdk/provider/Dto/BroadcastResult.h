#pragma once

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

// Reply data of transaction/broadcast.
struct BroadcastResult {
    std::int64_t TxCount = 0;
    std::optional<std::string> TxHash;

    ZORVEK_JSON_FIELDS(TxCount, TxHash)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
