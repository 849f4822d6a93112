/*
 * Couples an integer amount with a token identifier and passes both to the shared serializer
 * through ToJson.
 */
#pragma once
// Freezes (stakes) an amount of a token, in its smallest unit.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class FreezeContract : public IContract {
public:
    FreezeContract() = default;
    FreezeContract(std::int64_t amount, std::optional<std::string> kda)
        : amount(amount), kda(std::move(kda)) {}

    // A whole count of smallest units: with a precision of 6, freezing 2.5 tokens takes 2500000.
    std::int64_t amount = 0;
    std::optional<std::string> kda;

    ZORVEK_JSON_FIELDS(amount, kda)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
