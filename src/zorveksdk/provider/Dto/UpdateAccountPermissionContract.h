/*
 * Carries a list of permission records as one contract; ToJson passes the list to the shared
 * serializer along with the rest of the object.
 */
#pragma once
// Replaces the permissions of the sending account.

#include "zorveksdk/provider/Dto/AccPermission.h"
#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorveksdk::provider::Dto {

class UpdateAccountPermissionContract : public IContract {
public:
    UpdateAccountPermissionContract() = default;
    explicit UpdateAccountPermissionContract(std::optional<std::vector<Dto::AccPermission>> permissions)
        : permissions(std::move(permissions)) {}

    // An unset list and an empty one are different states, so choose deliberately between
    // std::nullopt and an empty vector.
    std::optional<std::vector<Dto::AccPermission>> permissions;

    ZORVEK_JSON_FIELDS(permissions)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
