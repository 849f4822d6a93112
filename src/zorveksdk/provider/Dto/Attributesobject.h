#pragma once
// State flags of an asset.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct Attributesobject {
    bool isPaused = false;
    bool isNFTMintStopped = false;

    ZORVEK_JSON_FIELDS(isPaused, isNFTMintStopped)
};

}  // namespace zorveksdk::provider::Dto
