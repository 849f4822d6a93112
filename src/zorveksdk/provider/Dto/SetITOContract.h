/*
 * Ties a token identifier to its pack record and writes the two together through ToJson, with the
 * pack information nested inside the contract.
 */
#pragma once
// Sets the price packs of an initial token offering.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/packInfo.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class SetITOContract : public IContract {
public:
    SetITOContract() = default;
    SetITOContract(std::optional<std::string> kda, Dto::packInfo packInfo)
        : kda(std::move(kda)), packInfo(std::move(packInfo)) {}

    std::optional<std::string> kda;
    // The member has the same name as its type, so the type is written with the Dto:: qualifier.
    Dto::packInfo packInfo;

    ZORVEK_JSON_FIELDS(kda, packInfo)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
