/*
 * Contract payload that names one order and turns it into JSON through the IContract interface.
 */
#pragma once
// Cancels a marketplace order.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class CancelMarketOrder : public IContract {
public:
    CancelMarketOrder() = default;
    // Explicit, so an optional string does not silently turn into a cancellation where a contract
    // is expected.
    explicit CancelMarketOrder(std::optional<std::string> orderId) : orderId(std::move(orderId)) {}

    std::optional<std::string> orderId;

    ZORVEK_JSON_FIELDS(orderId)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
