/*
 * Groups the permission switches that CreateAssetContract embeds by value as its properties
 * member.
 */
#pragma once
// What may be done with an asset.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct Propertiesobject {
    // Each switch starts as false, so an asset record permits only what the caller turns on.
    bool canFreeze = false;
    bool canWipe = false;
    bool canPause = false;
    bool canMint = false;
    bool canBurn = false;
    bool canChangeOwner = false;
    bool canAddRoles = false;

    ZORVEK_JSON_FIELDS(canFreeze, canWipe, canPause, canMint, canBurn, canChangeOwner, canAddRoles)
};

}  // namespace zorveksdk::provider::Dto
