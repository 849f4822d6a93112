#pragma once
// The fee of a transaction in a token other than the native coin.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct KDAFee {
    std::optional<std::string> KDA;
    std::int64_t Amount = 0;

    ZORVEK_JSON_FIELDS(KDA, Amount)
};

}  // namespace zorveksdk::provider::Dto
