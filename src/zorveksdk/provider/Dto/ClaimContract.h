/*
 * Contract payload made of a numeric claim kind and an optional identifier, written as JSON
 * through IContract.
 */
#pragma once
// Claims rewards or staking results of the given kind.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class ClaimContract : public IContract {
public:
    ClaimContract() = default;
    // The kind is stored as given, without a range check, and id may be nullopt.
    ClaimContract(std::int32_t claimType, std::optional<std::string> id)
        : ClaimType(claimType), Id(std::move(id)) {}

    std::int32_t ClaimType = 0;
    std::optional<std::string> Id;

    ZORVEK_JSON_FIELDS(ClaimType, Id)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
