#pragma once
// Reply data holding one asset holding.

#include "zorveksdk/provider/Dto/AssetDto.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct AssetDataDto {
    std::optional<Dto::AssetDto> Asset;

    ZORVEK_JSON_FIELDS(Asset)
};

}  // namespace zorveksdk::provider::Dto
