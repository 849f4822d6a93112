/*
 * Contract payload for a purchase. A caller fills it through the constructor or the public fields,
 * and ToJson() writes the listed fields when it is used through IContract.
 */
#pragma once
// Buys from an offering or an order.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class Buy : public IContract {
public:
    Buy() = default;
    // Values are stored unchecked, and nullopt is accepted for both identifiers.
    Buy(std::int32_t buyType, std::optional<std::string> id, std::optional<std::string> currencyId,
        float amount)
        : buyType(buyType), id(std::move(id)), currencyId(std::move(currencyId)), amount(amount) {}

    std::int32_t buyType = 0;
    std::optional<std::string> id;
    std::optional<std::string> currencyId;
    float amount = 0;

    // A new field must be added to this list to take part in the JSON.
    ZORVEK_JSON_FIELDS(buyType, id, currencyId, amount)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
