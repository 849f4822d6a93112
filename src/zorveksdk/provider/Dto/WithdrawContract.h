/*
 * Needs only a token identifier, with no amount or bucket, and is written through ToJson like the
 * other contracts.
 */
#pragma once
// Withdraws unfrozen funds of a token.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class WithdrawContract : public IContract {
public:
    WithdrawContract() = default;
    // Explicit, so an optional token identifier is not converted to a contract unasked.
    explicit WithdrawContract(std::optional<std::string> kda) : Kda(std::move(kda)) {}

    std::optional<std::string> Kda;

    ZORVEK_JSON_FIELDS(Kda)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
