#pragma once
// The price packs of one currency of an initial token offering.

#include "zorveksdk/provider/Dto/packs.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct packInfo {
    std::optional<std::string> key;
    std::optional<std::vector<Dto::packs>> packs;

    ZORVEK_JSON_FIELDS(key, packs)
};

}  // namespace zorveksdk::provider::Dto
