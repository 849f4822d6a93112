#pragma once
// Reply data of GET assets/<id>.

#include "zorveksdk/provider/Dto/KDADto.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct KDADataDto {
    std::optional<Dto::KDADto> Asset;

    ZORVEK_JSON_FIELDS(Asset)
};

}  // namespace zorveksdk::provider::Dto
